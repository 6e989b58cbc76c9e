// The one read-out of the server watcher: where the game is connected and how the connection behaves.
#pragma once

#include "base/json.h"
#include "network/net_watch_state.h"

namespace vq::network {

// The snapshot at Unix time `now`; the route block only when asked for and a server is known.
base::Json netgame_snapshot(NetWatchState& state, bool with_route, double now);

// The ping figures over the newest 60 samples.
base::Json server_ping_object(const WatchData& watch);

}  // namespace vq::network
