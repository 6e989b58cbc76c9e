/*
 * Turns the configuration into settings with defaults filled in, and holds the two states that the
 * whole process shares: the published watcher and the speed test's state. The watcher is empty
 * until start-up publishes it, so code that fetches it has to check for null, as
 * request_route_refresh does.
 */
#include "network/net_settings.h"

#include "base/json_lookup.h"
#include "common/backend.h"

namespace vq::network {
namespace {

constexpr std::string_view kDefaultPingHost = "1.1.1.1";
constexpr std::string_view kDefaultGeoip = "https://ipinfo.io";
constexpr std::string_view kDefaultGeoipFallback = "http://ip-api.com";
constexpr std::string_view kDefaultSpeedtest = "https://speed.cloudflare.com";
constexpr std::string_view kDefaultSpeedtestFallback = "https://proof.ovh.net";

// A key that is missing or not text takes the fallback. Text is passed on unchecked, so a
// malformed address shows up only when it is used.
std::string text_setting(const base::Json& config, std::string_view key, std::string_view fallback) {
  const std::optional<std::string_view> text = base::json_text(base::json_member(config, key));
  return std::string(text ? *text : fallback);
}

// A local static is built at the first call, and the language makes that safe between threads and
// independent of the start-up order of other globals.
common::SetOnce<NetWatchState>& watch_slot() {
  static common::SetOnce<NetWatchState> slot;
  return slot;
}

}  // namespace

NetworkSettings network_settings(const base::Json& config) {
  NetworkSettings settings;
  // An absent optional compares unequal to false, so only an explicit false switches this off: a
  // missing key or one of another kind gives true.
  settings.server_watch = base::json_bool(base::json_member(config, "server_watch")) != false;
  settings.server_geoip = base::json_bool(base::json_member(config, "server_geoip")) != false;
  settings.ping_target = text_setting(config, "ping_target", kDefaultPingHost);
  settings.geoip_url = text_setting(config, "geoip_url", kDefaultGeoip);
  settings.geoip_fallback_url = text_setting(config, "geoip_fallback_url", kDefaultGeoipFallback);
  settings.speedtest_url = text_setting(config, "speedtest_url", kDefaultSpeedtest);
  settings.speedtest_fallback_url = text_setting(config, "speedtest_fallback_url", kDefaultSpeedtestFallback);
  settings.speedtest_ping_host = text_setting(config, "speedtest_ping_host", kDefaultPingHost);
  return settings;
}

bool publish_net_watch(SharedNetWatch state) { return watch_slot().publish(std::move(state)); }
SharedNetWatch net_watch() { return watch_slot().get(); }

NettestState& nettest_shared_state() {
  static NettestState state{base::Json{{"running", false}}};
  return state;
}

base::Json request_route_refresh() {
  // Without the watcher's threads nobody would read the request: the page must not promise a measure.
  const SharedNetWatch state = net_watch();
  if (!state || !state->server_watch) return base::Json{{"ok", false}, {"msg", kNoRouteWatcher}};
  // Without an ICMP handle the route loop has ended: a request would wait for nobody.
  if (state->watch.lock()->icmp_unavailable) return base::Json{{"ok", false}, {"msg", kNoRouteIcmp}};
  // The request is a flag, not a queue: two requests made before it is read count as one.
  state->route_refresh.store(true);
  return base::Json{{"ok", true}};
}

}  // namespace vq::network
