// What the engine does with the network diagnostics on each tick.
#pragma once

#include <cstdint>
#include <optional>

#include "base/json.h"

namespace vq::network {

// Follows the game process (none without a game) and sets whether our own probes may be sent:
// the monitors run while live network data is wanted, and nothing probes while it is not or while
// the spike test pauses the network.
void network_tick(std::optional<std::uint32_t> game_pid, bool network_wanted, bool spike_pauses_network);

// The frame capture stopped: the watcher lets the game go until the next tick names it again.
void network_capture_stopped();

// Battlefield 6 opens its connections before its window: the trace runs ahead of it, counting
// nothing until the game is watched.
void start_trace_ahead_of_game();

// The snapshot's `server`: the watcher's read-out with its route, or null without a running watcher.
base::Json live_server_block();

// The snapshot's `net`: the Internet and gateway monitors.
base::Json live_ping_block();

}  // namespace vq::network
