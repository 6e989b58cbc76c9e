// The game server's ping once a second, or the farthest router on the way that answers when the
// server itself does not.
#pragma once

#include <optional>
#include <string>

#include "base/json.h"
#include "network/net_watch_state.h"
#include "network/probes.h"

namespace vq::network {

// What the ping thread remembers from one round to the next.
struct PingLoopMemory {
  std::optional<Endpoint> server;
  int failures = 0;  // failed direct pings since the server was first seen
};

// One round; `elapsed` gives the seconds since the round's probe began. Returns the seconds to
// sleep before the next round.
double server_ping_round(NetWatchState& state, PingLoopMemory& memory, const EchoFn& echo, const HopFn& hop,
                         const std::function<double()>& monotonic_secs);

// Nothing for the loop to do until a change wakes it: no game, no server, and its last round saw
// the server gone, so a server it remembered counts as new when it comes back.
bool server_ping_idle(NetWatchState& state, const PingLoopMemory& memory);

// The farthest answering public router on the way to the address, or the address itself when it
// answers a limited echo; nothing when neither does.
std::optional<base::Json> find_ping_hop(const HopFn& hop, const std::string& address);

std::optional<std::string> hop_ip(const std::optional<base::Json>& hop);

}  // namespace vq::network
