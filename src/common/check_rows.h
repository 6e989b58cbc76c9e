// Check rows and their actions: the one shape of every finding of the system analysis, and the
// severity order in which rows are listed. Rows are JSON objects whose key order is
// part of the format the pages and the saved analysis see.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace vq::common {

enum class CheckStatus { green, yellow, red, gray, manual };

// "green", "yellow", "red", "gray" or "manual".
std::string_view status_word(CheckStatus status);

// The status of a row the user ignores, with its former status kept in `status_orig`.
inline constexpr std::string_view kIgnoredStatus = "ignored";

// {id, cat, name, status, value, rec, detail, action}; `action` is a CheckAction or null.
base::Json make_check_row(std::string_view id, std::string_view cat, std::string_view name,
                          CheckStatus status, base::Json value, base::Json rec, std::string_view detail,
                          base::Json action = nullptr);

// {type "fix", label, confirm, reboot}: `confirm` may be empty; `reboot` when the change needs a restart.
base::Json make_fix_action(std::string_view label, std::string_view confirm, bool reboot);
// {type "info", label "Cómo", text}.
base::Json make_info_action(std::string_view text);
// {type "open", label, target}: `target` is a place that POST /api/open knows.
base::Json make_open_action(std::string_view label, std::string_view target);
// {type "guide", label "Ver instrucciones", topic}: a topic of the BIOS settings guide.
base::Json make_guide_action(std::string_view topic);

// {type "multi", items [{id, label, confirm}]}: several fix buttons, each applied under its own id.
struct MultiItem {
  std::string id;
  std::string label;
  std::string confirm;
};
base::Json make_multi_action(std::span<const MultiItem> items);

// {type "select", items [{id, label, sel, confirm}]}: a choice of fix ids with the current one
// marked `sel`; an item without `confirm` (the "leave it to the game" choice) has no such key.
struct SelectItem {
  std::string id;
  std::string label;
  bool sel = false;
  std::optional<std::string> confirm;
};
base::Json make_select_action(std::span<const SelectItem> items);

// Marks a row the user ignores: a row that is "red", "yellow", "manual" or "gray" gets status
// "ignored", then `status_orig` (its former status) and `ignored` true appended. Others stay as they are.
void mark_ignored(base::Json& row);
// Undoes mark_ignored: the row is again identical to its unmarked form.
void unmark_ignored(base::Json& row);

// red 0, yellow 1, ignored 2, manual 3, gray 4, green 5; anything else (another word, a status
// that is not a string, no status, a row that is not an object) 6. Exact and case-sensitive.
int check_severity(const base::Json& row);

// Stable sort by check_severity, most severe first.
void sort_by_severity(std::vector<base::Json>& rows);
void sort_by_severity(std::vector<const base::Json*>& rows);
void sort_by_severity(base::Json& rows);  // a JSON array; anything else is left alone

}  // namespace vq::common
