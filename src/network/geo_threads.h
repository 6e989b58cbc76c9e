// The look-ups of the current server's place and of the user's own connection.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "network/net_watch_state.h"

namespace vq::network {

using ReverseNameFn = std::function<std::optional<std::string>(const std::string& address)>;

// The server's place, with its reverse name when the services give none; kept only while the
// watcher is still on that server.
void server_geo_thread(NetWatchState& state, const std::string& address, const ReverseNameFn& reverse,
                       double now);

void own_geo_thread(NetWatchState& state, double now);

}  // namespace vq::network
