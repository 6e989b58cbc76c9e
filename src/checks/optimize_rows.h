// Read-only views of the check rows and the optimisation state for the home page and the optimisation
// preview: the ignored check ids, the checks that turned bad again after an optimisation, and the
// failing checks that the player must handle by hand.
#pragma once

#include <string>
#include <vector>

#include "base/json.h"
#include "common/backend.h"

namespace vq::checks {

// The text elements of the state's `ignored`, in order; empty when it is not an array.
std::vector<std::string> optimize_ignored_ids(common::Backend& backend);
std::vector<std::string> ignored_ids_of(const base::Json& ignored);

// {id, name, value} of every row, in row order, whose id is among the state's `green_ids` and whose
// status is now yellow or red.
base::Json reverted_checks(common::Backend& backend, const base::Json& rows);
base::Json reverted_checks_of(const base::Json& green_ids, const base::Json& rows);

// {id, cat, name, value, rec, detail, status, action} of the manual rows that are yellow or red and
// not of Battlefield 6's file, most important first (red first within a class).
std::vector<base::Json> optimize_rows(const base::Json& rows);

}  // namespace vq::checks
