/*
 * Builds the JSON read-out of the watched connection from the shared record and two files in the
 * data folder. netgame_snapshot holds the watcher lock while the helpers assemble their blocks, so
 * the figures of one snapshot belong to the same moment. The helpers take the locked data by
 * reference, do not lock again, and rely on the caller for what must exist, such as a server or a
 * download sample. Most figures are means over the newest few samples, and a value that is not
 * known becomes null, not zero.
 */
#include "network/net_snapshot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/json_lookup.h"
#include "base/rounding.h"
#include "network/route_rating.h"
#include "network/route_records.h"
#include "network/server_history.h"

namespace vq::network {
namespace {

constexpr std::size_t kHistoryShown = 8;
constexpr std::size_t kTrafficWindow = 3;
constexpr std::size_t kDownloadWindow = 2;
constexpr std::size_t kEndpointWindow = 5;
constexpr std::size_t kPingWindow = 60;
constexpr std::size_t kHostsShown = 3;
constexpr std::uint64_t kHeavyDownloadBytes = 1'500'000;
constexpr double kBytesPerMb = 1'048'576;

// Rounds to two decimals in units of 1,048,576 bytes: 1,500,000 bytes are 1.4305, scaled to
// 143.05, rounded to 143 and returned as 1.43.
base::Json megabytes(std::uint64_t bytes) {
  return base::json_number(base::round_half_away(static_cast<double>(bytes) / kBytesPerMb * 100) / 100);
}

// Kilobits of 1000 bits with one decimal: 12,345 bytes are 98,760 bits, which gives 987.6, rounds
// to 988 and returns 98.8.
base::Json tenth_kbps(std::uint64_t bytes) {
  return base::json_number(base::round_half_away(static_cast<double>(bytes) * 8 / 100) / 10);
}

// Takes the entries in file order, so whoever writes the file decides which eight are shown. A
// missing file or one that is not an array gives an empty list.
base::Json history_head(const std::optional<base::Json>& file) {
  base::Json head = base::Json::array();
  if (!file || !file->is_array()) return head;
  for (const base::Json& entry : *file) {
    if (head.size() >= kHistoryShown) break;
    head.push_back(entry);
  }
  return head;
}

base::Json traffic_object(const WatchData& watch) {
  const auto& samples = watch.traffic_samples;
  const std::size_t count = std::min(kTrafficWindow, samples.size());
  TrafficSample sum;
  // Walks the newest samples at the end of the ring: with 60 held and a window of 3 it reads 57,
  // 58 and 59. With fewer held than the window, it reads them all.
  for (std::size_t i = samples.size() - count; i < samples.size(); ++i) {
    sum.bytes_in += samples[i].bytes_in;
    sum.bytes_out += samples[i].bytes_out;
    sum.packets_in += samples[i].packets_in;
    sum.packets_out += samples[i].packets_out;
  }
  // Must not be called with a count of 0, which would divide zero by zero; the uses below test the
  // count first and give null.
  const auto mean = [count](std::uint64_t total) {
    return static_cast<double>(total) / static_cast<double>(count);
  };
  base::Json traffic = base::Json::object();
  // Samples of 100,000, 200,000 and 300,000 bytes have a mean of 200,000, which gives 1600
  // kilobits.
  traffic["down_kbps"] = count ? base::json_number(mean(sum.bytes_in) * 8 / 1000) : base::Json();
  // An upload that cannot be measured is null, so it is not mistaken for a game that sends
  // nothing.
  traffic["up_kbps"] = count && watch.up_src != kUpUnavailable
                           ? base::json_number(mean(sum.bytes_out) * 8 / 1000)
                           : base::Json();
  traffic["up_src"] = watch.up_src;
  traffic["pps_in"] = count ? base::json_number(mean(sum.packets_in)) : base::Json();
  traffic["pps_out"] = count ? base::json_number(mean(sum.packets_out)) : base::Json();
  base::Json down = base::Json::array();
  base::Json up = base::Json::array();
  // The series cover the whole ring, while the figures above use only the newest three samples.
  for (const TrafficSample& sample : samples) {
    down.push_back(tenth_kbps(sample.bytes_in));
    up.push_back(tenth_kbps(sample.bytes_out));
  }
  traffic["down"] = std::move(down);
  traffic["up"] = std::move(up);
  traffic["total_mb"] =
      base::json_number(static_cast<double>(watch.total_down + watch.total_up) / kBytesPerMb);
  return traffic;
}

// Needs at least one download sample: back() on an empty ring and the division by count would both
// be invalid. netgame_snapshot leaves the block out when there is none.
base::Json download_object(const WatchData& watch) {
  const auto& samples = watch.dl_samples;
  const std::size_t count = std::min(kDownloadWindow, samples.size());
  std::uint64_t recent = 0;
  for (std::size_t i = samples.size() - count; i < samples.size(); ++i) recent += samples[i];
  base::Json series = base::Json::array();
  for (const std::uint64_t sample : samples) series.push_back(megabytes(sample));
  std::vector<std::pair<std::string, std::uint64_t>> hosts(watch.dl_hosts.begin(), watch.dl_hosts.end());
  // The pairs come from a map ordered by address, and the stable sort keeps that order between
  // equal byte counts, so tied hosts do not swap places from one snapshot to the next.
  std::stable_sort(hosts.begin(), hosts.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  base::Json top = base::Json::array();
  for (std::size_t i = 0; i < std::min(kHostsShown, hosts.size()); ++i)
    top.push_back(base::Json::array({hosts[i].first, megabytes(hosts[i].second)}));

  base::Json dl = base::Json::object();
  dl["last_b"] = samples.back();
  dl["mbs"] = megabytes(recent / count);
  dl["series"] = std::move(series);
  dl["session_mb"] = megabytes(watch.dl_session_bytes);
  dl["peak_mbs"] = megabytes(watch.dl_peak);
  // Judged on the newest sample alone, not on the mean: 1,500,000 bytes are heavy, 1,499,999 are
  // not.
  dl["heavy"] = samples.back() >= kHeavyDownloadBytes;
  dl["hosts"] = std::move(top);
  return dl;
}

// One missing coordinate in either place makes the distance unknown, so no distance is worked out
// from a made-up zero.
std::optional<double> distance_between(const base::Json& me, const base::Json& geo) {
  const auto coordinate = [](const base::Json& place, std::string_view key) {
    return base::json_double(base::json_member(place, key));
  };
  const std::optional<double> lat1 = coordinate(me, "lat");
  const std::optional<double> lon1 = coordinate(me, "lon");
  const std::optional<double> lat2 = coordinate(geo, "lat");
  const std::optional<double> lon2 = coordinate(geo, "lon");
  if (!lat1 || !lon1 || !lat2 || !lon2) return std::nullopt;
  return great_circle_km(*lat1, *lon1, *lat2, *lon2);
}

// Call only while watch.server is set, since it is dereferenced without a check.
base::Json server_object(const WatchData& watch, double now) {
  EndpointCounts sum;
  std::size_t count = 0;
  // Samples are found by address and port together, so traffic with another port of the same
  // address is not counted in.
  const auto found = watch.endpoint_samples.find(Endpoint{*watch.server, watch.server_port});
  if (found != watch.endpoint_samples.end()) {
    const auto& ring = found->second;
    count = std::min(kEndpointWindow, ring.size());
    for (std::size_t i = ring.size() - count; i < ring.size(); ++i) {
      sum.packets_in += ring[i].packets_in;
      sum.packets_out += ring[i].packets_out;
      sum.bytes += ring[i].bytes;
    }
  }
  // At least 1, so an endpoint without samples gives zeros and not a division by zero.
  const double divisor = static_cast<double>(std::max<std::size_t>(count, 1));
  base::Json server = base::Json::object();
  server["ip"] = *watch.server;
  server["port"] = watch.server_port;
  // This is the number of seconds since the server was first noted, not a point in time; 0 when no
  // start is recorded.
  server["since"] = watch.server_since ? base::json_number(now - *watch.server_since) : base::Json(0);
  server["pps_in"] = base::json_number(static_cast<double>(sum.packets_in) / divisor);
  server["pps_out"] = base::json_number(static_cast<double>(sum.packets_out) / divisor);
  server["kbps"] = base::json_number(static_cast<double>(sum.bytes) / divisor * 8 / 1000);
  server["ping"] = server_ping_object(watch);
  server["geo"] = watch.server_geo;
  server["me"] = watch.self_geo ? *watch.self_geo : base::Json();
  const std::optional<double> distance =
      watch.self_geo ? distance_between(*watch.self_geo, watch.server_geo) : std::nullopt;
  server["distance_km"] = distance ? base::json_number(*distance) : base::Json();
  // One millisecond for each 100 km: 1500 km gives 15. Without a distance there is no lower bound
  // to show, hence null.
  server["min_ping"] = distance ? base::json_number(*distance / 100) : base::Json();
  return server;
}

base::Json recent_routes(const NetWatchState& state, const WatchData& watch) {
  const std::string place = server_place(watch.server_geo);
  const std::optional<base::Json> file =
      state.files.read_json ? state.files.read_json(state.data_path / kRouteRecordsFile) : std::nullopt;
  // The pointer leads into `file`, which has to stay alive and unchanged until the counts are
  // done.
  const base::Json* list = file ? base::json_array(base::json_member(*file, place)) : nullptr;
  int bad = 0;
  int regular = 0;
  if (list) {
    for (const base::Json& record : *list) {
      // A record without a text level matches neither colour but still counts in `n`. Levels red,
      // yellow and green give n 3, bad 1 and regular 1.
      const std::optional<std::string_view> level = base::json_text(base::json_member(record, "level"));
      if (level == "red") ++bad;
      if (level == "yellow") ++regular;
    }
  }
  base::Json recent = base::Json::object();
  recent["dc"] = place;
  recent["n"] = list ? list->size() : 0;
  recent["bad"] = bad;
  recent["regular"] = regular;
  return recent;
}

// Gives one of three shapes: unavailable, not traced yet, or the full result. A stored route is
// shown even when ICMP is marked unavailable, because that mark is tested only when there is no
// route.
base::Json route_object(const NetWatchState& state, const WatchData& watch) {
  if (!watch.route && watch.icmp_unavailable) {
    return base::Json{{"busy", false}, {"level", nullptr}, {"unavailable", true}};
  }
  // Before the first trace of a server the block says whether one runs: the first waits a few seconds.
  if (!watch.route) return base::Json{{"busy", watch.route_busy}, {"level", nullptr}};
  const base::Json& result = *watch.route;
  // A key missing from the stored result becomes null, so a full block has the same keys every
  // time.
  const auto copy = [&result](std::string_view key) {
    const base::Json* value = base::json_member(result, key);
    return value ? *value : base::Json();
  };
  base::Json route = base::Json::object();
  for (const char* key : {"level", "label", "excess", "expected", "base", "where", "advice", "optimizer",
                          "detour", "local_ms", "lossy_from", "time"})
    route[key] = copy(key);
  // Taken from the live state and not from the stored result, so an older route can be shown while
  // a new trace runs.
  route["busy"] = watch.route_busy;
  route["hops"] = copy("hops");
  route["jumps"] = copy("jumps");
  route["recent"] = recent_routes(state, watch);
  return route;
}

}  // namespace

// Lost pings stay in the series as null but are left out of the average, minimum and jitter. For
// 20, lost, 26, 23 the average is 23, the minimum 20, the jitter 4.5 and the loss 25 percent.
base::Json server_ping_object(const WatchData& watch) {
  const auto& samples = watch.ping_samples;
  const std::size_t count = std::min(kPingWindow, samples.size());
  std::vector<double> answers;
  base::Json series = base::Json::array();
  for (std::size_t i = samples.size() - count; i < samples.size(); ++i) {
    if (samples[i]) answers.push_back(*samples[i]);
    series.push_back(samples[i] ? base::json_number(*samples[i]) : base::Json());
  }
  base::Json ping = base::Json::object();
  ping["mode"] = watch.ping_mode ? base::Json(*watch.ping_mode) : base::Json();
  ping["hop"] = watch.ping_hop ? *watch.ping_hop : base::Json();
  // Null when the newest ping was lost, even if earlier ones were answered.
  ping["last"] = count && samples.back() ? base::json_number(*samples.back()) : base::Json();
  if (answers.empty()) {
    ping["avg"] = nullptr;
    ping["min"] = nullptr;
  } else {
    double sum = 0;
    for (const double answer : answers) sum += answer;
    ping["avg"] = base::json_number(sum / static_cast<double>(answers.size()));
    ping["min"] = base::json_number(*std::min_element(answers.begin(), answers.end()));
  }
  if (answers.size() < 2) {
    ping["jitter"] = nullptr;
  } else {
    // Jitter is the mean step between successive answers, and a lost ping between two answers is
    // skipped over: 20, lost, 26, 23 has steps of 6 and 3, so 9 / 2.
    double steps = 0;
    for (std::size_t i = 1; i < answers.size(); ++i) steps += std::fabs(answers[i] - answers[i - 1]);
    ping["jitter"] = base::json_number(steps / static_cast<double>(answers.size() - 1));
  }
  // Null without samples, because a loss of 0 would claim that pings had been answered.
  ping["loss"] =
      count
          ? base::json_number(static_cast<double>(count - answers.size()) * 100 / static_cast<double>(count))
          : base::Json();
  ping["series"] = std::move(series);
  // No ICMP handle: no reading will ever come.
  if (watch.icmp_unavailable) ping["unavailable"] = true;
  return ping;
}

base::Json netgame_snapshot(NetWatchState& state, bool with_route, double now) {
  // The history is read before the lock is taken, so this disk access does not hold up the watcher
  // threads.
  const std::optional<base::Json> history =
      state.files.read_json ? state.files.read_json(state.data_path / kServerHistoryFile) : std::nullopt;
  const auto watch = state.watch.lock();
  base::Json snapshot = base::Json::object();
  snapshot["status"] = watch->status;
  snapshot["error"] = watch->error ? base::Json(*watch->error) : base::Json();
  // Set to null first so that the key exists on the early return too; `dl` and `route`, by
  // contrast, are left out when they do not apply.
  snapshot["server"] = nullptr;
  snapshot["history"] = history_head(history);
  snapshot["traffic"] = traffic_object(*watch);
  if (!watch->dl_samples.empty()) snapshot["dl"] = download_object(*watch);
  if (!watch->server) {
    // A PC that cannot ping will have no route for any server: the page says so before one is found.
    if (with_route && watch->icmp_unavailable) snapshot["route"] = route_object(state, *watch);
    return snapshot;
  }
  snapshot["server"] = server_object(*watch, now);
  if (with_route) snapshot["route"] = route_object(state, *watch);
  return snapshot;
}

}  // namespace vq::network
