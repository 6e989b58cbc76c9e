// The hitch rate on one game server: hitches per minute since the player joined it, counted from
// 30 s after the server was first seen.
#pragma once

#include <cstdint>
#include <optional>

#include "base/json.h"

namespace vq::engine {

inline constexpr double kHitchSettleSecs = 30;  // hitches of the first 30 s on a server are not counted
inline constexpr double kServerGoneSecs = 20;   // a server unseen this long is forgotten

struct HitchTracker {
  std::optional<base::Json> tracked_server;  // what identified the server when the count started
  std::uint64_t base_hitches = 0;            // the hitch total at the start of the count
  double started_at = 0;                     // Unix seconds of the first sighting
  double last_seen = 0;
};

// Follows the server value of this tick (`server` › `server` › `ip`; null when absent) and returns
// {n, rate} once the player has been on one server for 30 s, else null.
base::Json update_hitch_match(HitchTracker& tracker, const base::Json& server, std::uint64_t hitch_total,
                              double now);

}  // namespace vq::engine
