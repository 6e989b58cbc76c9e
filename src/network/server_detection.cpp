/*
 * Turns the counts gathered since the last pass into one traffic sample and decides which endpoint
 * is the game server. server_detect_pass takes the counters under the watcher lock, replaces the
 * outgoing figures when the trace supplies them, updates the endpoint rings and lets decide_visit
 * choose. The visit itself changes after that lock is released, because record_server_history
 * takes it again. The trace lock is taken inside the watcher lock, so code that needs both must
 * keep that order.
 */
#include "network/server_detection.h"

#include <algorithm>

#include "network/public_ipv4.h"
#include "network/server_history.h"

namespace vq::network {
namespace {

constexpr std::size_t kDirectionTestSamples = 5;
constexpr std::uint64_t kOneWayPacketsIn = 50;
constexpr std::size_t kScoreWindow = 5;

using TraceSlot = base::Guarded<std::optional<TraceHandle>>;

bool trace_runs(const std::optional<TraceHandle>& trace) { return trace && trace->runs(); }

// The capture sees only the game's incoming packets: the outgoing ones are counted by the trace.
void switch_to_trace_when_one_way(NetWatchState& state, WatchData& watch, const DirectionCounts& second) {
  // The switch needs five samples with at least 50 packets in and none out: five seconds of 10 in
  // and 0 out are just enough, while a single outgoing packet among the kept samples prevents it.
  watch.direction_samples.push(second);
  if (watch.etw_mode || watch.direction_samples.size() < kDirectionTestSamples) return;
  DirectionCounts sum;
  for (const DirectionCounts& counts : watch.direction_samples) {
    sum.packets_in += counts.packets_in;
    sum.packets_out += counts.packets_out;
  }
  if (sum.packets_in < kOneWayPacketsIn || sum.packets_out != 0) return;
  watch.etw_mode = true;
  const auto trace = state.trace.lock();
  if (!trace_runs(*trace) && state.trace_control.start)
    *trace = state.trace_control.start(watch.game_pid.value_or(0));
  watch.up_src = std::string(trace_runs(*trace) ? kUpFromTrace : kUpUnavailable);
  // The counts returned here are discarded; outgoing_from_trace asks again later in the same pass
  // for the ones it puts in the sample.
  if (trace->has_value() && state.trace_control.take_udp) (void)state.trace_control.take_udp();
}

void outgoing_from_trace(NetWatchState& state, WatchData& watch, TrafficSample& second) {
  if (!watch.etw_mode) return;
  const auto trace = state.trace.lock();
  if (trace_runs(*trace)) {
    if (!state.trace_control.take_udp) return;
    const UdpTraceCounts counts = state.trace_control.take_udp();
    // Only the outgoing figures are replaced; the incoming ones remain those of the capture.
    second.bytes_out = counts.bytes_out;
    second.packets_out = counts.packets_out;
  } else if (watch.up_src == kUpFromTrace) {
    watch.up_src = std::string(kUpUnavailable);
  }
}

void add_endpoint_second(WatchData& watch, std::map<Endpoint, EndpointCounts> second) {
  for (auto& [endpoint, ring] : watch.endpoint_samples) {
    const auto found = second.find(endpoint);
    if (found == second.end()) {
      // A quiet endpoint gets a zero, so its ring advances with each pass and its score falls.
      ring.push(EndpointCounts{});
    } else {
      ring.push(found->second);
      // Removed once used, so the loop below meets only endpoints that had no ring yet.
      second.erase(found);
    }
  }
  for (auto& [endpoint, counts] : second) watch.endpoint_samples[endpoint].push(counts);
  // An endpoint is forgotten when its kept samples are all zero; with rings of ten, that takes ten
  // quiet passes after its last packet.
  std::erase_if(watch.endpoint_samples, [](const auto& entry) {
    return std::none_of(entry.second.begin(), entry.second.end(),
                        [](const EndpointCounts& c) { return c.packets_in + c.packets_out > 0; });
  });
}

// The sum is divided by the samples present, at most five. A new endpoint with 20 packets in its
// first second scores 20 at once, while 30, 20, 10, 0, 0 scores 12, just enough to count as play.
double endpoint_score(const SampleRing<EndpointCounts, 10>& ring) {
  const std::size_t count = std::min(kScoreWindow, ring.size());
  if (count == 0) return 0;
  double sum = 0;
  for (std::size_t i = ring.size() - count; i < ring.size(); ++i)
    sum += static_cast<double>(ring[i].packets_in + ring[i].packets_out);
  return sum / static_cast<double>(count);
}

// An open also covers a change of server: record_server_history closes the old visit before it
// installs the new server.
enum class Visit { keep, open, close };

// Updates the status and the time the server was last seen, but leaves the change of visit to the
// caller. Without a game process the visit is kept as it is. A different endpoint with enough
// traffic opens a visit at once, with no waiting time.
Visit decide_visit(WatchData& watch, const std::optional<BestEndpoint>& best, double now) {
  if (!watch.game_pid) {
    watch.status = std::string(kWaitingForGame);
    return Visit::keep;
  }
  if (best && best->score >= kPlayPacketsPerSec) {
    watch.server_last_seen = now;
    watch.status = std::string(kInMatch);
    return watch.has_server(best->endpoint) ? Visit::keep : Visit::open;
  }
  watch.status = std::string(kInMenu);
  // Short pauses in the traffic do not end a visit: a server last seen at second 100 is still kept
  // at 108 and closed by a pass after that.
  if (watch.server && (!watch.server_last_seen || now - *watch.server_last_seen > kServerLossSecs))
    return Visit::close;
  return Visit::keep;
}

}  // namespace

std::optional<BestEndpoint> best_endpoint(const std::map<Endpoint, SampleRing<EndpointCounts, 10>>& samples) {
  std::optional<BestEndpoint> best;
  for (const auto& [endpoint, ring] : samples) {
    if (!is_public_ipv4(endpoint.address)) continue;
    const double score = endpoint_score(ring);
    if (score > 0 && (!best || score > best->score)) best = BestEndpoint{endpoint, score};
  }
  return best;
}

void server_detect_pass(NetWatchState& state, double now) {
  std::optional<Endpoint> opened;
  Visit visit = Visit::keep;
  {
    const auto watch = state.watch.lock();
    if (!watch->capturing) {
      watch->endpoint_counts.clear();
      // Between two capture runs the status stays; a capture that cannot open says so.
      if (!watch->game_pid) {
        watch->status = std::string(kWaitingForGame);
      } else if (watch->error) {
        watch->status = std::string(kTrafficUnseen);
      }
      return;
    }
    std::map<Endpoint, EndpointCounts> second_endpoints = std::move(watch->endpoint_counts);
    // A map that was moved from is valid but its content is unspecified; clearing it makes sure
    // the next second starts from zero.
    watch->endpoint_counts.clear();
    TrafficSample second = std::exchange(watch->second_totals, TrafficSample{});

    switch_to_trace_when_one_way(state, *watch, DirectionCounts{second.packets_in, second.packets_out});
    outgoing_from_trace(state, *watch, second);
    watch->traffic_samples.push(second);
    watch->total_down += second.bytes_in;
    watch->total_up += second.bytes_out;
    add_endpoint_second(*watch, std::move(second_endpoints));

    const std::optional<BestEndpoint> best = best_endpoint(watch->endpoint_samples);
    visit = decide_visit(*watch, best, now);
    if (visit == Visit::open) opened = best->endpoint;
  }
  if (visit == Visit::open) record_server_history(state, opened, now);
  if (visit == Visit::close) record_server_history(state, std::nullopt, now);
}

}  // namespace vq::network
