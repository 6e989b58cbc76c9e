// Following the game process the engine reports: the per-game counters and the trace's target.
#include <chrono>

#include "base/clock.h"
#include "network/net_watch_state.h"
#include "network/server_history.h"

namespace vq::network {
namespace {

// The game's totals run from its start for as long as it is the same process: a spell without a
// followed game (the engine at rest) pauses them, another process starts them again.
void keep_totals_for(WatchData& watch, std::optional<std::uint32_t> game) {
  if (!game || watch.totals_pid == game) return;
  watch.totals_pid = game;
  watch.total_down = 0;
  watch.total_up = 0;
}

void reset_game_counters(WatchData& watch) {
  watch.traffic_samples.clear();
  watch.direction_samples.clear();
  watch.game_ports.clear();
  watch.dl_samples.clear();
  watch.dl_hosts.clear();
  keep_totals_for(watch, watch.game_pid);
  watch.dl_session_bytes = 0;
  watch.dl_peak = 0;
  // The last game's endpoints would otherwise open a visit to its server in the next game.
  watch.endpoint_counts.clear();
  watch.endpoint_samples.clear();
}

void point_trace_at(NetWatchState& state, std::uint32_t pid) {
  const auto trace = state.trace.lock();
  if (trace->has_value() && (*trace)->runs()) {
    if (state.trace_control.watch_pid) state.trace_control.watch_pid(pid);
  } else if (state.trace_control.start) {
    *trace = state.trace_control.start(pid);
  }
}

void release_trace(NetWatchState& state) {
  const auto trace = state.trace.lock();
  if (probe_flags().keep_trace.load() && trace->has_value() && (*trace)->runs()) {
    if (state.trace_control.watch_pid) state.trace_control.watch_pid(0);
    return;
  }
  std::optional<TraceHandle> handle = std::exchange(*trace, std::nullopt);
  if (!handle) return;
  if (handle->running) handle->running->store(false);
  if (state.trace_control.stop) state.trace_control.stop();
}

}  // namespace

ProbeFlags& probe_flags() {
  static ProbeFlags flags;
  return flags;
}

void ProbeFlags::changed() {
  { const std::lock_guard held(rest_lock_); }
  rest_changed_.notify_all();
}

void ProbeFlags::rest_while(const std::function<bool()>& idle, double longest) {
  std::unique_lock held(rest_lock_);
  rest_changed_.wait_for(held, std::chrono::duration<double>(longest), [&] { return !idle(); });
}

void netgame_watch_pid(NetWatchState& state, std::optional<std::uint32_t> game) {
  {
    const auto watch = state.watch.lock();
    if (watch->game_pid == game) return;
    watch->game_pid = game;
    reset_game_counters(*watch);
    if (game) {
      point_trace_at(state, *game);
    } else {
      release_trace(state);
      watch->etw_mode = false;
      watch->up_src = std::string(kUpFromCapture);
    }
  }
  // After the record's lock: a resting thread looks at the record while it holds the rest's lock.
  probe_flags().changed();
  if (!game) record_server_history(state, std::nullopt, base::now_unix_secs());
}

}  // namespace vq::network
