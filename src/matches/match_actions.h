// The matches page's reads and actions: the view for a selection, switching match analysis on and
// off, naming or deleting a stored match, and the newest match still waiting for its map.
#pragma once

#include <cstdint>
#include <optional>

#include "base/json.h"
#include "matches/match_store.h"

namespace vq::matches {

// A match ended this long ago no longer asks for its map.
inline constexpr double kPendingMapSecs = 7200.0;

// GET /api/matches: the view for the selected match, the match to compare with and the map filter.
base::Json get_matches(MatchStore& store, std::optional<std::uint64_t> sel, std::optional<std::uint64_t> vs,
                       const std::string& cmap);

// POST /api/matches.
base::Json matches_action(MatchStore& store, const base::Json& body);

}  // namespace vq::matches
