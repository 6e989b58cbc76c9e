// The rows the user chose to ignore: marked with the status "ignored" and their former status kept
// beside it, and given back their status once the user stops ignoring them.
#pragma once

#include <string>
#include <vector>

#include "base/json.h"

namespace vq::analysis {

// Marks and unmarks the rows of a JSON array in place; anything else is left alone. A green row is
// never marked, so ignoring it takes effect only once it turns yellow or red.
void apply_ignore_marks(base::Json& rows, const std::vector<std::string>& ignored_ids);

}  // namespace vq::analysis
