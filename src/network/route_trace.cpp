/*
 * Walks the path to the current game server with probes of rising TTL, adds places to public hops,
 * has the route rated and stores it. route_trace_round is the poll that decides when a trace is
 * due; trace_route runs one pass through trace_hops, locate_hops, route_analysis and record_route.
 * Probes and lookups run without the watcher lock, so the server can change meanwhile: the pass
 * asks has_server before each hop and again before storing the result.
 */
#include "network/route_trace.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/json_lookup.h"
#include "base/rounding.h"
#include "network/net_snapshot.h"
#include "network/public_ipv4.h"
#include "network/route_rating.h"
#include "network/route_records.h"

namespace vq::network {
namespace {

constexpr int kMaxTtl = 30;
constexpr int kProbesPerHop = 3;
constexpr std::uint32_t kProbeTimeoutMs = 700;
constexpr int kSilentHopsThatEnd = 4;
constexpr int kMaxLookups = 12;
constexpr double kPollSecs = 2;
constexpr double kFirstTraceSecs = 8;
constexpr double kRetraceSecs = 300;

// The time is the least of the answers, rounded to a tenth, and the address is the last one
// received. Loss counts the missing answers: two out of three give 1 * 100 / 3, stored as 33. A
// silent hop has no "private" key.
base::Json hop_record(int ttl, const std::vector<HopAnswer>& answers) {
  base::Json hop = base::Json::object();
  hop["n"] = ttl;
  if (answers.empty()) {
    hop["ip"] = nullptr;
    hop["rtt"] = nullptr;
    hop["loss"] = 100;
    return hop;
  }
  double least = answers.front().rtt_ms;
  for (const HopAnswer& answer : answers) least = std::min(least, answer.rtt_ms);
  const std::string& address = answers.back().address;
  hop["ip"] = address;
  hop["rtt"] = base::json_number(base::round_half_away(least * 10) / 10);
  hop["loss"] = base::json_number(base::round_half_away(
      static_cast<double>(kProbesPerHop - static_cast<int>(answers.size())) * 100 / kProbesPerHop));
  hop["private"] = !is_public_ipv4(address);
  return hop;
}

void locate_hops(NetWatchState& state, base::Json& hops, double now) {
  int lookups = 0;
  for (base::Json& hop : hops) {
    const std::optional<std::string_view> address = base::json_text(base::json_member(hop, "ip"));
    if (!address || base::json_bool(base::json_member(hop, "private")) == true || lookups >= kMaxLookups)
      continue;
    if (!state.geo_cache.enabled) continue;
    // Counted before the answer is known, so a lookup that finds nothing also uses up one of the
    // twelve.
    ++lookups;
    const std::optional<base::Json> geo = geo_lookup(state.geo_cache, *address, now);
    if (!geo) continue;
    // Keys the answer lacks are written as null, so a located hop has all six; a hop that was
    // skipped has none of them.
    for (const char* key : {"org", "city", "cc", "lat", "lon", "host"}) {
      const base::Json* value = base::json_member(*geo, key);
      hop[key] = value ? *value : base::Json();
    }
  }
}

std::optional<double> number_in(const base::Json* object, std::string_view key) {
  return base::json_double(base::json_member(object, key));
}

}  // namespace

// Nothing is returned only when the server changed; a trace in which no hop answered gives an
// empty array.
std::optional<base::Json> trace_hops(const HopFn& hop, const std::string& address,
                                     const std::function<bool()>& still_same) {
  base::Json hops = base::Json::array();
  int silent = 0;
  for (int ttl = 1; ttl <= kMaxTtl; ++ttl) {
    if (!still_same()) return std::nullopt;
    std::vector<HopAnswer> answers;
    bool reached = false;
    for (int probe = 0; probe < kProbesPerHop; ++probe) {
      if (std::optional<HopAnswer> answer = hop(address, static_cast<std::uint8_t>(ttl), kProbeTimeoutMs)) {
        // One probe that reaches the server is enough, but the remaining probes of this hop are
        // still sent so that its loss is measured.
        reached = reached || answer->reached;
        answers.push_back(std::move(*answer));
      }
    }
    hops.push_back(hop_record(ttl, answers));
    if (answers.empty()) {
      // Only silent hops in a row count. If hop 5 answers and 6 to 9 stay silent, the trace ends
      // at 9 and the trim below removes those four, leaving five hops.
      if (++silent >= kSilentHopsThatEnd) break;
      continue;
    }
    silent = 0;
    if (reached) break;
  }
  while (!hops.empty() && hops.back()["ip"].is_null()) hops.erase(hops.size() - 1);
  return hops;
}

void trace_route(NetWatchState& state, const HopFn& hop, const Endpoint& server,
                 const std::function<double()>& now) {
  state.watch.lock()->route_busy = true;
  std::optional<base::Json> hops = trace_hops(hop, server.address, [&state, &server] {
    const auto watch = state.watch.lock();
    if (watch->has_server(server)) return true;
    // Cleared here because trace_route returns at once when the trace is given up.
    watch->route_busy = false;
    return false;
  });
  if (!hops) return;
  locate_hops(state, *hops, now());

  const base::Json snapshot = netgame_snapshot(state, false, now());
  const base::Json* snapshot_server = base::json_object(base::json_member(snapshot, "server"));
  std::optional<base::Json> own_geo;
  base::Json server_geo;
  {
    const auto watch = state.watch.lock();
    own_geo = watch->self_geo;
    const base::Json* geo = base::json_object(base::json_member(snapshot_server, "geo"));
    // The snapshot's place is preferred; the watcher's own is used when that one is missing or
    // empty.
    server_geo = geo && !geo->empty() ? *geo : watch->server_geo;
  }
  const base::Json* ping = base::json_member(snapshot_server, "ping");
  RouteFigures figures;
  figures.distance_km = number_in(snapshot_server, "distance_km");
  figures.min_ping_ms = number_in(ping, "min");
  figures.loss_pct = number_in(ping, "loss");
  figures.jitter_ms = number_in(ping, "jitter");

  base::Json result = route_analysis(*hops, own_geo, server_geo, figures);
  const double rated_at = now();
  result["time"] = base::json_number(rated_at);
  result["hops"] = std::move(*hops);
  {
    const auto watch = state.watch.lock();
    // Cleared before the server is compared, so a result that is dropped does not leave the route
    // marked as busy.
    watch->route_busy = false;
    if (!watch->has_server(server)) return;
    watch->route = result;
    watch->route_server = server;
  }
  record_route(state.files, state.data_path, server_geo, result, server.address, rated_at);
}

bool route_trace_idle(NetWatchState& state, const RouteLoopMemory& memory) {
  if (memory.server) return false;
  const auto watch = state.watch.lock();
  return !watch->game_pid && !watch->server;
}

double route_trace_round(NetWatchState& state, RouteLoopMemory& memory, const HopFn& hop,
                         const std::function<double()>& now) {
  std::optional<Endpoint> server;
  {
    const auto watch = state.watch.lock();
    if (watch->server) server = Endpoint{*watch->server, watch->server_port};
  }
  if (!server) {
    memory.server.reset();
    // A request made while there is no server is dropped; otherwise it would trace the next server
    // at once, without the 8 s wait.
    state.route_refresh.exchange(false);
    return kPollSecs;
  }
  if (memory.server != server) {
    memory.server = server;
    memory.first_seen = now();
    // With Unix times, zero makes the 300 s test pass, so the first trace waits only for the 8 s.
    // A server first seen at second 1000 and polled exactly every 2 s is traced at 1010, since
    // 1008 is not yet more than 8 s later.
    memory.last_trace = 0;
  }
  const double asked_at = now();
  // Read and cleared in one step before the trace, so a request that arrives during the trace is
  // kept for the next poll.
  const bool asked = state.route_refresh.exchange(false);
  if (asked ||
      (asked_at - memory.first_seen > kFirstTraceSecs && asked_at - memory.last_trace > kRetraceSecs)) {
    trace_route(state, hop, *server, now);
    memory.last_trace = asked_at;
  }
  return kPollSecs;
}

}  // namespace vq::network
