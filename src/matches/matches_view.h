// The one object behind the matches page: the stored matches, the picked one with its comparison,
// what changed since the preceding match, the ranking of configurations, the tracker's state and the
// render-thread analyzer.
#pragma once

#include "base/json.h"
#include "matches/match_store.h"

namespace vq::matches {

inline constexpr std::size_t kListedMatches = 60;

// Built with the main lock held by the caller. `sel` and `vs` name match ids, `cmap` the map filter.
base::Json matches_view(MatchStore& store, MainState& state, const base::Json& sel, const base::Json& vs,
                        const base::Json& cmap);

}  // namespace vq::matches
