// Once a second: the capture's counts become a traffic sample, and the endpoint that carries the
// game's real-time traffic becomes the game server.
#pragma once

#include <map>
#include <optional>

#include "network/net_watch_state.h"

namespace vq::network {

inline constexpr double kPlayPacketsPerSec = 12;
inline constexpr double kServerLossSecs = 8;

// One pass of the detection at Unix time `now`; opens, changes and closes server visits.
void server_detect_pass(NetWatchState& state, double now);

// The public endpoint with the highest mean packet rate over its newest five seconds; ties keep
// the first met.
struct BestEndpoint {
  Endpoint endpoint;
  double score = 0;
};
std::optional<BestEndpoint> best_endpoint(const std::map<Endpoint, SampleRing<EndpointCounts, 10>>& samples);

}  // namespace vq::network
