/*
 * Builds the JSON objects for check rows and their actions, then marks and orders those rows by
 * the text in their `status`. Ignoring a row rewrites its status and keeps the former word in the
 * row itself, so undoing it needs no outside state. The rank is worked out from the current word
 * and stored nowhere, which means that marking or unmarking a row after a sort calls for a new
 * sort.
 */
#include "common/check_rows.h"

#include <algorithm>
#include <array>
#include <string>

namespace vq::common {

namespace {

// The words that mark_ignored may replace. Neither green nor ignored is here, so marking a row
// twice cannot overwrite its `status_orig` with "ignored".
constexpr std::array kMarkable{"red", "yellow", "manual", "gray"};

struct Rank {
  std::string_view status;
  int rank;
};
constexpr std::array kRanks{Rank{"red", 0},    Rank{"yellow", 1}, Rank{kIgnoredStatus, 2},
                            Rank{"manual", 3}, Rank{"gray", 4},   Rank{"green", 5}};
constexpr int kUnknownRank = 6;

}  // namespace

std::string_view status_word(CheckStatus status) {
  switch (status) {
    case CheckStatus::green:
      return "green";
    case CheckStatus::yellow:
      return "yellow";
    case CheckStatus::red:
      return "red";
    case CheckStatus::gray:
      return "gray";
    case CheckStatus::manual:
      return "manual";
  }
  // Reached only by a value outside the enumerators, since each of them returns inside the switch.
  return "gray";
}

base::Json make_check_row(std::string_view id, std::string_view cat, std::string_view name,
                          CheckStatus status, base::Json value, base::Json rec, std::string_view detail,
                          base::Json action) {
  // The keys are assigned in the order of the row format, so these lines must keep their sequence.
  base::Json row = base::Json::object();
  row["id"] = id;
  row["cat"] = cat;
  row["name"] = name;
  row["status"] = status_word(status);
  row["value"] = std::move(value);
  row["rec"] = std::move(rec);
  row["detail"] = detail;
  row["action"] = std::move(action);
  return row;
}

base::Json make_fix_action(std::string_view label, std::string_view confirm, bool reboot) {
  base::Json action = base::Json::object();
  action["type"] = "fix";
  action["label"] = label;
  action["confirm"] = confirm;
  action["reboot"] = reboot;
  return action;
}

base::Json make_info_action(std::string_view text) {
  base::Json action = base::Json::object();
  action["type"] = "info";
  action["label"] = "Cómo";
  action["text"] = text;
  return action;
}

base::Json make_open_action(std::string_view label, std::string_view target) {
  base::Json action = base::Json::object();
  action["type"] = "open";
  action["label"] = label;
  action["target"] = target;
  return action;
}

base::Json make_guide_action(std::string_view topic) {
  base::Json action = base::Json::object();
  action["type"] = "guide";
  action["label"] = "Ver instrucciones";
  action["topic"] = topic;
  return action;
}

base::Json make_multi_action(std::span<const MultiItem> items) {
  base::Json list = base::Json::array();
  for (const MultiItem& item : items) {
    base::Json entry = base::Json::object();
    entry["id"] = item.id;
    entry["label"] = item.label;
    entry["confirm"] = item.confirm;
    list.push_back(std::move(entry));
  }
  base::Json action = base::Json::object();
  action["type"] = "multi";
  action["items"] = std::move(list);
  return action;
}

base::Json make_select_action(std::span<const SelectItem> items) {
  base::Json list = base::Json::array();
  for (const SelectItem& item : items) {
    base::Json entry = base::Json::object();
    entry["id"] = item.id;
    entry["label"] = item.label;
    entry["sel"] = item.sel;
    // An absent `confirm` leaves the key out, while an empty one still writes it as "".
    if (item.confirm) entry["confirm"] = *item.confirm;
    list.push_back(std::move(entry));
  }
  base::Json action = base::Json::object();
  action["type"] = "select";
  action["items"] = std::move(list);
  return action;
}

void mark_ignored(base::Json& row) {
  if (!row.is_object()) return;
  const auto status = row.find("status");
  if (status == row.end() || !status->is_string()) return;
  // A copy, not a reference: the status is overwritten next, and the former word is still needed
  // for `status_orig`.
  const std::string word = status->get<std::string>();
  if (std::find(kMarkable.begin(), kMarkable.end(), word) == kMarkable.end()) return;
  *status = kIgnoredStatus;
  row["status_orig"] = word;
  row["ignored"] = true;
}

void unmark_ignored(base::Json& row) {
  if (!row.is_object()) return;
  const auto original = row.find("status_orig");
  if (original == row.end()) return;
  // Copied out first, so that nothing depends on `original` staying valid if row["status"] has to
  // insert a missing key.
  base::Json word = *original;
  row["status"] = std::move(word);
  row.erase("status_orig");
  row.erase("ignored");
}

int check_severity(const base::Json& row) {
  if (!row.is_object()) return kUnknownRank;
  const auto status = row.find("status");
  if (status == row.end() || !status->is_string()) return kUnknownRank;
  const auto& word = status->get_ref<const std::string&>();
  for (const Rank& rank : kRanks) {
    if (word == rank.status) return rank.rank;
  }
  return kUnknownRank;
}

void sort_by_severity(std::vector<base::Json>& rows) {
  // Rows of equal rank keep their order: green A, red B, red C becomes B, C, A.
  std::stable_sort(rows.begin(), rows.end(), [](const base::Json& a, const base::Json& b) {
    return check_severity(a) < check_severity(b);
  });
}

// The pointers are reordered, not the rows, and must not be null because the comparison
// dereferences them.
void sort_by_severity(std::vector<const base::Json*>& rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const base::Json* a, const base::Json* b) {
    return check_severity(*a) < check_severity(*b);
  });
}

void sort_by_severity(base::Json& rows) {
  if (rows.is_array()) sort_by_severity(rows.get_ref<base::Json::array_t&>());
}

}  // namespace vq::common
