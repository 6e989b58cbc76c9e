// What two analyses are compared by to list what changed: every check's name, value as display text
// and status, indexed by the check's id.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"

namespace vq::checks {

// Pairs (id text, {name, value, status}) in the order the ids first appear; no id twice.
struct CheckIndex {
  std::vector<std::pair<std::string, base::Json>> entries;

  // The entry of an id, compared exactly; null when it is not indexed.
  const base::Json* find(std::string_view id) const;
};

// The index of an analysis's `checks`. Rows without a truthy id are skipped; a later row of the same
// id replaces the entry in place. Anything without a non-empty `checks` array gives an empty index.
CheckIndex checks_snapshot(const base::Json& analysis);

}  // namespace vq::checks
