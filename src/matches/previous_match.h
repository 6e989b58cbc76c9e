// The earlier match a match is judged against: the same game, the same map when possible.
#pragma once

#include <optional>

#include "base/json.h"

namespace vq::matches {

// A copy of the newest stored match of the same game that started earlier, preferring the same
// map, then a map of the same size; nothing when the game has no earlier match.
std::optional<base::Json> previous_match(const base::Json& document, const base::Json& match);

// A match's start as a number, 0 when it has none.
double match_start(const base::Json& match);

}  // namespace vq::matches
