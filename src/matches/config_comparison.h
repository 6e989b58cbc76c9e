// Which of the game configurations that were played gave the best matches: the matches of one game
// grouped by their effective configuration, each group averaged, scored against the best group of
// each metric, ranked, and explained in advice lines.
#pragma once

#include "base/json.h"
#include "matches/match_store.h"

namespace vq::matches {

// The comparison of the configurations of `game`'s stored matches, counting only the matches the
// map filter lets through (a text: "all", "none", "chico", "grande" or a map id).
base::Json compare_configs(MainState& state, const base::Json& game, const base::Json& map_filter);

bool passes_map_filter(const base::Json& match, const base::Json& map_filter);

}  // namespace vq::matches
