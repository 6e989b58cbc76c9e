/*
 * Runs one echo round for a monitor and turns its stored samples into JSON figures. A round pushes
 * its result, answered or not, into the monitor's ring under the lock; the stats take the same
 * lock and read the newest part. Two set-once slots hold the process-wide monitors, and the
 * snapshot shows what they hold at that moment.
 */
#include "network/ping_monitor.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/backend.h"
#include "network/net_watch_state.h"

namespace vq::network {
namespace {

constexpr std::uint32_t kEchoTimeoutMs = 1000;
constexpr double kRoundSecs = 1;
constexpr double kOffSecs = 2;
constexpr double kPausedSecs = 0.5;
constexpr std::size_t kWindow = 60;

common::SetOnce<PingMonitor>& internet_slot() {
  static common::SetOnce<PingMonitor> slot;
  return slot;
}
common::SetOnce<PingMonitor>& gateway_slot() {
  static common::SetOnce<PingMonitor> slot;
  return slot;
}

}  // namespace

double ping_monitor_round(PingMonitor& monitor, const EchoFn& echo,
                          const std::function<double()>& monotonic_secs) {
  // Read once, so the test and the choice of sleep agree. A pause wins over a disabled monitor and
  // gives the shorter sleep, so a round notices soon when it ends.
  const bool paused = probe_flags().net_probe_pause.load();
  if (!monitor.enabled.load() || paused) return paused ? kPausedSecs : kOffSecs;
  const double start = monotonic_secs();
  // The echo runs before the lock is taken, so its wait does not hold up a reader of the stats. An
  // unanswered echo is stored as an empty sample and later counts as loss.
  const std::optional<double> rtt = echo(monitor.host, kEchoTimeoutMs);
  monitor.samples.lock()->push(rtt);
  // The echo's own time comes off the round: 0.25 s spent leaves 0.75 s, and an overlong round is
  // clamped to no sleep.
  return std::max(0.0, kRoundSecs - (monotonic_secs() - start));
}

base::Json ping_monitor_stats(const PingMonitor& monitor) {
  const auto samples = monitor.samples.lock();
  base::Json stats = base::Json::object();
  stats["host"] = monitor.host;
  if (monitor.unavailable.load()) stats["unavailable"] = true;
  const std::size_t count = std::min(kWindow, samples->size());
  if (count == 0) {
    stats["last"] = nullptr;
    return stats;
  }
  std::vector<double> answered;
  base::Json series = base::Json::array();
  for (std::size_t i = samples->size() - count; i < samples->size(); ++i) {
    const std::optional<double>& sample = (*samples)[i];
    if (sample) answered.push_back(*sample);
    series.push_back(sample ? base::json_number(*sample) : base::Json());
  }
  stats["last"] = samples->back() ? base::json_number(*samples->back()) : base::Json();
  if (answered.empty()) {
    stats["avg"] = nullptr;
    stats["min"] = nullptr;
    stats["max"] = nullptr;
  } else {
    double sum = 0;
    for (const double value : answered) sum += value;
    stats["avg"] = base::json_number(sum / static_cast<double>(answered.size()));
    stats["min"] = base::json_number(*std::min_element(answered.begin(), answered.end()));
    stats["max"] = base::json_number(*std::max_element(answered.begin(), answered.end()));
  }
  double steps = 0;
  // Gaps are skipped: samples 10, lost, 14, 12 give steps 4 and 2, so jitter 3, with loss 25.
  for (std::size_t i = 1; i < answered.size(); ++i) steps += std::fabs(answered[i] - answered[i - 1]);
  stats["jitter"] = answered.size() < 2 ? 0.0 : steps / static_cast<double>(answered.size() - 1);
  stats["loss"] = static_cast<double>(count - answered.size()) * 100 / static_cast<double>(count);
  stats["series"] = std::move(series);
  return stats;
}

SharedPingMonitor internet_monitor() { return internet_slot().get(); }
SharedPingMonitor gateway_monitor() { return gateway_slot().get(); }
bool publish_internet_monitor(SharedPingMonitor monitor) {
  return internet_slot().publish(std::move(monitor));
}
bool publish_gateway_monitor(SharedPingMonitor monitor) { return gateway_slot().publish(std::move(monitor)); }

base::Json ping_monitors_json() {
  base::Json net = base::Json::object();
  const SharedPingMonitor inet = internet_monitor();
  net["inet"] = inet ? ping_monitor_stats(*inet) : base::Json();
  if (const SharedPingMonitor gw = gateway_monitor()) net["gw"] = ping_monitor_stats(*gw);
  return net;
}

}  // namespace vq::network
