// The network diagnostics' settings of config.json, and the process-wide watcher and test state.
#pragma once

#include <memory>
#include <string>

#include "base/json.h"
#include "network/net_watch_state.h"
#include "network/speed_test.h"

namespace vq::network {

struct NetworkSettings {
  bool server_watch = true;
  bool server_geoip = true;
  std::string ping_target;
  std::string geoip_url;
  std::string geoip_fallback_url;
  std::string speedtest_url;
  std::string speedtest_fallback_url;
  std::string speedtest_ping_host;
};

// Each key as configured when it is of its kind, else its default.
NetworkSettings network_settings(const base::Json& config);

// The watcher published once at start-up; empty before, and for good when start-up made none.
bool publish_net_watch(SharedNetWatch state);
SharedNetWatch net_watch();

// The speed test's state of the process, {"running": false} until the first test.
NettestState& nettest_shared_state();

// POST /api/route/refresh: asks for a fresh trace when the watcher exists.
base::Json request_route_refresh();

}  // namespace vq::network
