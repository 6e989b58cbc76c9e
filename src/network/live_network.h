// What the engine does with the network diagnostics on each tick.
#pragma once

#include <cstdint>
#include <optional>

#include "base/json.h"

namespace vq::network {

// Sets whether our own probes may be sent: nothing probes while live network data is not wanted or
// while the spike test pauses the network, and the Internet and gateway monitors run only while
// `pings_wanted` (light mode keeps them quiet beside the game).
void set_probe_flags(bool network_wanted, bool pings_wanted, bool spike_pauses_network);

// Points the server watcher at the game process, or at none without a game.
void follow_game_traffic(std::optional<std::uint32_t> game_pid);

// The frame capture stopped: the watcher lets the game go until the next tick names it again.
void network_capture_stopped();

// Battlefield 6 opens its connections before its window: the trace runs ahead of it, counting
// nothing until the game is watched. While another game is followed, that game's trace is left alone.
void start_trace_ahead_of_game();

// The snapshot's `server`: the watcher's read-out with its route, or null without a running watcher.
base::Json live_server_block();

// The snapshot's `net`: the Internet and gateway monitors.
base::Json live_ping_block();

}  // namespace vq::network
