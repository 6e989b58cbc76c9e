/*
 * Compares two analysis results row by row and lists the differences as texts for the page. Both
 * are first reduced to an index by id, and the joined ids set the order of the list. Each id is
 * then in both results, gone, or new. A row in both is listed only when its status or value
 * differs, so equal results give an empty array.
 */
#include "analysis/analysis_changes.h"

#include <fmt/format.h>

#include <array>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json_lookup.h"
#include "base/json_tree.h"
#include "base/py_json.h"
#include "checks/checks_snapshot.h"
#include "common/shown_value.h"

namespace vq::analysis {
namespace {

struct StatusLabel {
  std::string_view status;
  std::string_view label;
};

constexpr std::array kStatusLabels{
    StatusLabel{"green", "Bien"},       StatusLabel{"yellow", "Revisar"}, StatusLabel{"red", "Problema"},
    StatusLabel{"gray", "Informativo"}, StatusLabel{"manual", "A mano"},  StatusLabel{"ignored", "Ignorado"},
};

// A disk-space figure moves with every download; only its status is worth telling.
constexpr std::string_view kValueChangesUntold = "game_disk_free";

using RowFacts = base::Json;  // {name, value, status} of one check, as the snapshot gives it

using base::member_or_null;

// A value of 144 with status `green` gives `144 (Bien)`.
std::string value_and_label(const RowFacts& row) {
  return fmt::format("{} ({})", base::py_str(member_or_null(row, "value")),
                     status_label(member_or_null(row, "status")));
}

base::Json change(base::Json what, std::string old_text, std::string new_text, base::Json status) {
  base::Json entry = base::Json::object();
  entry["what"] = std::move(what);
  entry["old"] = std::move(old_text);
  entry["new"] = std::move(new_text);
  entry["status"] = std::move(status);
  return entry;
}

// Gives each id once, in the order first met: [a, b] and [b, c] give a, b, c.
std::vector<std::string> all_ids(const checks::CheckIndex& previous, const checks::CheckIndex& current) {
  std::vector<std::string> ids;
  for (const auto* index : {&previous, &current}) {
    for (const auto& [id, entry] : index->entries) {
      if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
  }
  return ids;
}

}  // namespace

std::string status_label(const base::Json& status) {
  if (status.is_string()) {
    for (const StatusLabel& entry : kStatusLabels) {
      if (status.get_ref<const std::string&>() == entry.status) return std::string(entry.label);
    }
  }
  return common::shown_value(status);
}

base::Json analysis_changes(const base::Json& previous, const base::Json& current) {
  const checks::CheckIndex before = checks::checks_snapshot(previous);
  const checks::CheckIndex after = checks::checks_snapshot(current);
  base::Json changes = base::Json::array();
  for (const std::string& id : all_ids(before, after)) {
    // The pointers lead into `before` and `after`, which outlive the loop; at least one is not
    // null, as the id came from one of the two.
    const RowFacts* old_row = before.find(id);
    const RowFacts* new_row = after.find(id);
    if (old_row != nullptr && new_row != nullptr) {
      const base::Json new_status = member_or_null(*new_row, "status");
      const bool same_status = base::json_values_equal(member_or_null(*old_row, "status"), new_status);
      // A disk going from 80 to 60 GB free with the same status gives no entry; when the status
      // changes too, both values are told.
      const bool same_value =
          id == kValueChangesUntold ||
          base::json_values_equal(member_or_null(*old_row, "value"), member_or_null(*new_row, "value"));
      if (same_status && same_value) continue;
      const base::Json new_name = member_or_null(*new_row, "name");
      // An empty name in the new row falls back to the old one.
      base::Json what = base::json_truthy(new_name) ? new_name : member_or_null(*old_row, "name");
      changes.push_back(
          change(std::move(what), value_and_label(*old_row), value_and_label(*new_row), new_status));
    } else if (old_row != nullptr) {
      // A row that is gone has no present status, so its old value goes without a label and the
      // entry is given as gray.
      changes.push_back(change(member_or_null(*old_row, "name"),
                               base::py_str(member_or_null(*old_row, "value")), "(ya no aplica)", "gray"));
    } else {
      changes.push_back(change(member_or_null(*new_row, "name"), "—", value_and_label(*new_row),
                               member_or_null(*new_row, "status")));
    }
  }
  return changes;
}

}  // namespace vq::analysis
