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

namespace vq::analysis {
namespace {

struct StatusLabel {
  std::string_view status;
  std::string_view label;
};

constexpr std::array kStatusLabels{
    StatusLabel{"green", "Bien"},       StatusLabel{"yellow", "Revisar"}, StatusLabel{"red", "Problema"},
    StatusLabel{"gray", "Informativo"}, StatusLabel{"manual", "A mano"},
};

// A disk-space figure moves with every download; only its status is worth telling.
constexpr std::string_view kValueChangesUntold = "game_disk_free";

struct RowFacts {
  std::string id;
  base::Json name;
  base::Json value;
  base::Json status;
};

base::Json member_or_null(const base::Json& row, std::string_view key) {
  const base::Json* found = base::json_member(row, key);
  return found != nullptr ? *found : base::Json(nullptr);
}

std::vector<RowFacts> row_facts(const base::Json& analysis) {
  std::vector<RowFacts> facts;
  const base::Json* rows = base::json_array(base::json_member(analysis, "checks"));
  if (rows == nullptr) return facts;
  for (const base::Json& row : *rows) {
    if (!row.is_object()) continue;
    const std::optional<std::string_view> id = base::json_text(base::json_member(row, "id"));
    facts.push_back(RowFacts{std::string(id.value_or("")), member_or_null(row, "name"),
                             member_or_null(row, "value"), member_or_null(row, "status")});
  }
  return facts;
}

const RowFacts* find_row(const std::vector<RowFacts>& rows, const std::string& id) {
  for (const RowFacts& row : rows) {
    if (row.id == id) return &row;
  }
  return nullptr;
}

std::string value_and_label(const RowFacts& row) {
  return fmt::format("{} ({})", base::py_str(row.value), status_label(row.status));
}

base::Json change(base::Json what, std::string old_text, std::string new_text, base::Json status) {
  base::Json entry = base::Json::object();
  entry["what"] = std::move(what);
  entry["old"] = std::move(old_text);
  entry["new"] = std::move(new_text);
  entry["status"] = std::move(status);
  return entry;
}

std::vector<std::string> all_ids(const std::vector<RowFacts>& previous,
                                 const std::vector<RowFacts>& current) {
  std::vector<std::string> ids;
  for (const auto* list : {&previous, &current}) {
    for (const RowFacts& row : *list) {
      if (std::find(ids.begin(), ids.end(), row.id) == ids.end()) ids.push_back(row.id);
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
  return base::py_str(status);
}

base::Json analysis_changes(const base::Json& previous, const base::Json& current) {
  const std::vector<RowFacts> before = row_facts(previous);
  const std::vector<RowFacts> after = row_facts(current);
  base::Json changes = base::Json::array();
  for (const std::string& id : all_ids(before, after)) {
    const RowFacts* old_row = find_row(before, id);
    const RowFacts* new_row = find_row(after, id);
    if (old_row != nullptr && new_row != nullptr) {
      const bool same_status = base::json_values_equal(old_row->status, new_row->status);
      const bool same_value =
          id == kValueChangesUntold || base::json_values_equal(old_row->value, new_row->value);
      if (same_status && same_value) continue;
      base::Json what = base::json_truthy(new_row->name) ? new_row->name : old_row->name;
      changes.push_back(
          change(std::move(what), value_and_label(*old_row), value_and_label(*new_row), new_row->status));
    } else if (old_row != nullptr) {
      changes.push_back(change(old_row->name, base::py_str(old_row->value), "(ya no aplica)", "gray"));
    } else {
      changes.push_back(change(new_row->name, "—", value_and_label(*new_row), new_row->status));
    }
  }
  return changes;
}

}  // namespace vq::analysis
