// Closing the open match: kept as a record when it lasted long enough, else only counted.
#pragma once

#include "matches/match_store.h"

namespace vq::matches {

inline constexpr double kLeastMatchSecs = 180.0;
inline constexpr std::uint64_t kLeastMatchFrames = 600;
inline constexpr std::size_t kLeastMatchSamples = 60;
inline constexpr std::size_t kMostStoredMatches = 300;
// A map read from the screen this long before the start still names the match's map.
inline constexpr double kMapLeadSecs = 90.0;

// Ends the open match (called with the main lock held); the current server is forgotten either way.
void close_match(MatchStore& store, MainState& state);

// Removes the configuration entries no stored match refers to.
void prune_configs(base::Json& document);

}  // namespace vq::matches
