// Read-only views of check rows for the home page and the optimisation preview: the ignored check
// ids, the checks that turned bad again after an optimisation, and the failing checks that the
// player must handle by hand, most important first.
#pragma once

#include <string>
#include <vector>

#include "base/json.h"

namespace vq::checks {

// The text elements of an `ignored` list, in order; empty when it is not an array.
std::vector<std::string> ignored_ids_of(const base::Json& ignored);

// {id, name, value} of every row, in row order, whose id is among `green_ids` (JSON equality) and whose
// status is now yellow or red; empty when `green_ids` is empty or not an array.
base::Json reverted_checks_of(const base::Json& green_ids, const base::Json& rows);

// {id, cat, name, value, rec, detail, status, action} of the manual rows that are yellow or red and
// not of Battlefield 6's file, most important first (red first within a class).
std::vector<base::Json> optimize_rows(const base::Json& rows);

// The order of the optimisation page's rows: the more important class first, then red first. Use it
// with a stable sort so that equal rows keep the order they were collected in.
bool optimize_row_order(const base::Json& a, const base::Json& b);

}  // namespace vq::checks
