/*
 * Walks the rows once and switches each between its ignored and its normal state, depending on
 * whether its id is in the user's list.
 */
#include "analysis/ignore_marks.h"

#include <algorithm>

#include "base/json_lookup.h"
#include "common/check_rows.h"

namespace vq::analysis {
namespace {

bool is_listed(const base::Json& row, const std::vector<std::string>& ids) {
  const std::string id(base::json_text(base::json_member(row, "id")).value_or(""));
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The former status is copied out before its key is erased; a row without one gets a null status.
void give_status_back(base::Json& row) {
  const base::Json* original = base::json_member(row, "status_orig");
  base::Json status = original != nullptr ? *original : base::Json(nullptr);
  row["status"] = std::move(status);
  row.erase("status_orig");
  row.erase("ignored");
}

}  // namespace

void apply_ignore_marks(base::Json& rows, const std::vector<std::string>& ignored_ids) {
  if (!rows.is_array()) return;
  for (base::Json& row : rows) {
    if (!row.is_object()) continue;
    const bool listed = is_listed(row, ignored_ids);
    // A row already ignored is not marked a second time; it changes only when its id has left the
    // list.
    if (base::json_text(base::json_member(row, "status")) == common::kIgnoredStatus) {
      if (!listed) give_status_back(row);
    } else if (listed) {
      common::mark_ignored(row);
    }
  }
}

}  // namespace vq::analysis
