// Server visits: the stretch of play on one game server, closed into servidores.json.
#pragma once

#include <optional>
#include <string_view>

#include "base/json.h"
#include "network/net_watch_state.h"

namespace vq::network {

inline constexpr std::string_view kServerHistoryFile = "servidores.json";

// Closes the open visit (one entry when a ping was answered) and installs the new server, or none.
// The caller must not hold the watcher lock.
void record_server_history(NetWatchState& state, const std::optional<Endpoint>& next, double now);

// The entry of a closing visit; nothing when no ping was answered. `local_when` formats a time.
std::optional<base::Json> history_entry(const WatchData& watch, double now,
                                        const std::function<std::string(double)>& local_when);

// The file's list with the entry in front, the newest 40.
base::Json push_history_entry(const std::optional<base::Json>& file, base::Json entry);

}  // namespace vq::network
