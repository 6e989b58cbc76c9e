/*
 * Reduces an analysis to a list of id and entry pairs, built afresh on each call. The pairs sit in
 * a vector that is searched from the front, both while building and in `find`, which keeps the
 * order of first appearance at the cost of a linear lookup.
 */
#include "checks/checks_snapshot.h"

#include <algorithm>

#include "base/json_lookup.h"
#include "base/json_tree.h"
#include "base/py_json.h"
#include "common/shown_value.h"

namespace vq::checks {
namespace {

using base::Json;

using base::member_or_null;

Json snapshot_entry(const Json& row) {
  const Json* value = base::json_member(row, "value");
  Json entry = Json::object();
  entry["name"] = member_or_null(row, "name");
  // A missing value and a falsy one both become empty text, so a change between the two does not
  // show as a difference.
  entry["value"] =
      value != nullptr && base::json_truthy(*value) ? common::shown_value(*value) : std::string();
  entry["status"] = member_or_null(row, "status");
  return entry;
}

}  // namespace

const Json* CheckIndex::find(std::string_view id) const {
  const auto found =
      std::find_if(entries.begin(), entries.end(), [&](const auto& entry) { return entry.first == id; });
  // The pointer leads into `entries` and may dangle once an entry is added.
  return found != entries.end() ? &found->second : nullptr;
}

CheckIndex checks_snapshot(const Json& analysis) {
  CheckIndex index;
  if (!base::json_truthy(analysis)) return index;
  const Json* checks = base::json_array(base::json_member(analysis, "checks"));
  if (checks == nullptr) return index;
  for (const Json& row : *checks) {
    const Json* id = base::json_member(row, "id");
    if (id == nullptr || !base::json_truthy(*id)) continue;
    // Ids are compared as text, so the number 7 and the text "7" share one entry.
    std::string key = base::py_str(*id);
    Json entry = snapshot_entry(row);
    const auto existing = std::find_if(index.entries.begin(), index.entries.end(),
                                       [&](const auto& pair) { return pair.first == key; });
    if (existing != index.entries.end()) {
      existing->second = std::move(entry);
    } else {
      index.entries.emplace_back(std::move(key), std::move(entry));
    }
  }
  return index;
}

}  // namespace vq::checks
