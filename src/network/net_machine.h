// The network diagnostics on this machine: the trace, the sockets, the ICMP echoes, the web
// services and the files behind the plain functions the loops take, and the threads that run them.
#pragma once

#include <filesystem>

#include "network/net_settings.h"
#include "network/ping_monitor.h"

namespace vq::network {

// The watcher with its cache loaded from the data folder; its threads are not started.
SharedNetWatch make_net_watch(const NetworkSettings& settings, const std::filesystem::path& data_dir);

// The six watcher threads and, with geolocation on, the look-up of the user's own place.
void start_net_watch_threads(const SharedNetWatch& state);

// The back end's part: the Internet monitor, the watcher with its threads (unless `server_watch` is
// off) and its publication.
void start_network(const base::Json& config, const std::filesystem::path& data_dir);

// The gateway monitor, made once when the system analysis finds a gateway; it follows the Internet
// monitor's switch.
void ensure_gateway_monitor(const base::Json& info);

// A monitor of the host with its thread running.
SharedPingMonitor start_ping_monitor(const std::string& host);

// The speed test's services and probes on this machine.
NettestIo machine_nettest_io(const NetworkSettings& settings);

}  // namespace vq::network
