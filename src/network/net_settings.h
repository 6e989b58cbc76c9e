// The network diagnostics' settings of config.json, and the process-wide watcher and test state.
#pragma once

#include <memory>
#include <string>
#include <string_view>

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

inline constexpr std::string_view kNoRouteWatcher =
    "La vigilancia del servidor de juego no está en marcha: la ruta no se puede medir ahora.";

inline constexpr std::string_view kNoRouteIcmp =
    "Windows no deja a VQ Control enviar los pings (ICMP) con los que se mide la ruta: "
    "no se puede medir en este equipo.";

// POST /api/route/refresh: asks the running watcher for a fresh trace; {ok: false, msg} without one.
base::Json request_route_refresh();

}  // namespace vq::network
