// The route to the game server, hop by hop: traced after 8 s, again every 300 s and on request,
// located, rated and kept.
#pragma once

#include <functional>
#include <optional>

#include "base/json.h"
#include "network/net_watch_state.h"
#include "network/probes.h"

namespace vq::network {

struct RouteLoopMemory {
  std::optional<Endpoint> server;
  double first_seen = 0;
  double last_trace = 0;
};

// One poll of the route thread at Unix time `now()`; traces when due. Returns the seconds to sleep.
double route_trace_round(NetWatchState& state, RouteLoopMemory& memory, const HopFn& hop,
                         const std::function<double()>& now);

// Nothing for the route thread to do until a change wakes it: no game, no server, and its last
// poll saw the server gone (forgetting it and dropping any pending request).
bool route_trace_idle(NetWatchState& state, const RouteLoopMemory& memory);

// One pass for the server: the hops, their places, the rating, stored when the server is still the same.
void trace_route(NetWatchState& state, const HopFn& hop, const Endpoint& server,
                 const std::function<double()>& now);

// The hops of a trace, before they are located; stops early when `still_same` says the server changed.
std::optional<base::Json> trace_hops(const HopFn& hop, const std::string& address,
                                     const std::function<bool()>& still_same);

}  // namespace vq::network
