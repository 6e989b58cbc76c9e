/*
 * Moves the network trace's counts into the watch record's download series, totals and hosts. The
 * trace lock is released before the watch lock is taken, because netgame_watch_pid takes the trace
 * lock while holding the watch lock and nesting them the other way round could deadlock.
 */
#include "network/download_tracking.h"

#include <algorithm>

namespace vq::network {
namespace {

constexpr std::size_t kMaxHosts = 64;

bool trace_runs(NetWatchState& state) {
  const auto trace = state.trace.lock();
  return trace->has_value() && (*trace)->runs();
}

std::optional<TcpTraceCounts> take_second(NetWatchState& state) {
  const auto trace = state.trace.lock();
  if (!trace->has_value() || !(*trace)->runs() || !state.trace_control.take_tcp) return std::nullopt;
  TcpTraceCounts counts = state.trace_control.take_tcp();
  // Largest first, so that when few places are left among the 64 hosts, the busiest new ones get
  // them.
  std::stable_sort(counts.hosts.begin(), counts.hosts.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  return counts;
}

}  // namespace

bool nothing_to_drain(NetWatchState& state) {
  if (state.watch.lock()->game_pid) return false;
  return !trace_runs(state);
}

void download_trace_pass(NetWatchState& state) {
  const std::optional<TcpTraceCounts> second = take_second(state);
  const auto watch = state.watch.lock();
  if (!second || !watch->game_pid) {
    watch->dl_samples.clear();
    return;
  }
  watch->dl_samples.push(second->bytes_in);
  watch->dl_session_bytes += second->bytes_in;
  watch->dl_peak = std::max(watch->dl_peak, second->bytes_in);
  for (const auto& [address, bytes] : second->hosts) {
    const auto found = watch->dl_hosts.find(address);
    // A host already listed keeps adding up after the table is full.
    if (found != watch->dl_hosts.end()) {
      found->second += bytes;
    } else if (watch->dl_hosts.size() < kMaxHosts) {
      watch->dl_hosts.emplace(address, bytes);
    }
  }
}

}  // namespace vq::network
