/*
 * Fills in the closing blocks of the snapshot, partly from the tick and partly from results kept
 * in the engine state between refreshes. The table of own processes is renewed first, because the
 * search for polling apps leaves those pids out and the live diagnosis receives the table. The
 * `fps` block must already be in the snapshot, since its `active` flag decides whether the spike
 * window is worked out. The diagnosis reads the snapshot as filled so far, so blocks it needs have
 * to be written before it.
 */
#include "engine/tail_blocks.h"

#include <set>

#include "base/json_lookup.h"
#include "engine/engine_state.h"
#include "engine/hardware_monitor.h"
#include "engine/micro_spikes.h"
#include "engine/own_suite.h"
#include "engine/poller_apps.h"
#include "verdict/live_diagnosis.h"

namespace vq::engine {
namespace {

constexpr double kPollerRefreshSecs = 10;
constexpr double kSuiteRefreshSecs = 5;

// The table of the program's own processes, at most every 5 s.
void refresh_suite_processes(EngineState& state, const Tick& tick) {
  TailState& tail = state.tail;
  // The stored time starts at 0 and `now` is in Unix seconds, so the first call refreshes. A gap
  // of exactly 5 s still counts as too soon.
  if (tick.now - tail.suite_refreshed_at <= kSuiteRefreshSecs) return;
  tail.suite_refreshed_at = tick.now;
  tail.suite_processes = own_suite_processes(state.processes.list);
}

// The other polling apps, at most every 10 s and only while the page looks.
void refresh_pollers(EngineState& state, const Tick& tick) {
  TailState& tail = state.tail;
  // While the page is away the old list stays and is still published. Once it looks again, a list
  // older than 10 s is renewed on that tick.
  if (!tick.ui_recent || tick.now - tail.pollers_refreshed_at <= kPollerRefreshSecs) return;
  tail.pollers_refreshed_at = tick.now;
  std::set<std::uint32_t> excluded;
  for (const auto& entry : tail.suite_processes) excluded.insert(entry.first);
  // A hardware monitor that this program started is no foreign poller, so it is left out along
  // with the program's own processes.
  if (const std::optional<std::uint32_t> monitor = started_hardware_monitor_pid()) excluded.insert(*monitor);
  tail.pollers = running_poller_apps(state.processes.list, excluded);
}

base::Json spike_test_block(const EngineState& state, const Tick& tick) {
  // Without a spike test the block keeps the keys `running` and `result`.
  if (!state.start.spike_test) return base::Json{{"running", false}, {"result", nullptr}};
  return state.start.spike_test->status(tick.now);
}

// What limits the frame rate and what gets in the way, from the last process sampling (else the
// published top rows) and the GPU rows of the tick.
base::Json live_diagnosis_block(const EngineState& state, const base::Json& snapshot) {
  const base::Json& processes = state.processes.rows.empty() ? state.processes.top : state.processes.rows;
  std::optional<std::string> measured_exe;
  // The game goes before the foreground application; with neither, the diagnosis gets no measured
  // executable.
  if (state.targets.game) {
    measured_exe = state.targets.game->exe;
  } else if (state.targets.foreground) {
    measured_exe = state.targets.foreground->exe;
  }
  return verdict::live_diagnosis(snapshot, processes, state.display.gpu_rows, measured_exe,
                                 state.tail.suite_processes);
}

// The overlay comes with its own window; until it exists it is off.
base::Json overlay_block() { return base::Json{{"on", false}, {"hotkey", ""}, {"err", nullptr}}; }

}  // namespace

base::Json light_block(const Tick& tick) {
  return base::Json{{"on", tick.light_on}, {"active", tick.light_active}};
}

// The key for plan.frames is `fps`; the other keys carry the names of their fields.
base::Json need_block(const SamplingPlan& plan) {
  return base::Json{{"fps", plan.frames}, {"cpu", plan.cpu},     {"temp", plan.temp},
                    {"gpu", plan.gpu},    {"procs", plan.procs}, {"net", plan.net}};
}

base::Json app_block(const TargetState& targets) {
  // A game hides the foreground application here even when both targets are set.
  if (targets.game || !targets.foreground) return base::Json{{"running", false}};
  const CaptureTarget& app = *targets.foreground;
  return base::Json{{"running", true},
                    {"name", app.exe},
                    {"pid", app.pid},
                    {"path", app.path ? base::Json(*app.path) : base::Json()}};
}

void tail_blocks_step(EngineState& state, const Tick& tick, base::Json& snapshot) {
  refresh_suite_processes(state, tick);
  snapshot["suite"] = state.blocks.suite;
  // A missing `active` flag compares unequal to true and so counts as no frames.
  const bool frames_active = base::json_bool(base::json_member(snapshot["fps"], "active")) == true;
  snapshot["micro"] =
      tick.ui_recent && frames_active ? micro_spikes(state.hub(), state.tail.micro_window) : base::Json();
  snapshot["spiketest"] = spike_test_block(state, tick);
  snapshot["light"] = light_block(tick);
  snapshot["need"] = need_block(tick.plan);
  refresh_pollers(state, tick);
  snapshot["pollers"] = state.tail.pollers;
  // Runs before `overlay` and `app` are written, so the diagnosis does not see this tick's values
  // of those two.
  snapshot["interf"] = live_diagnosis_block(state, snapshot);
  snapshot["overlay"] = overlay_block();
  snapshot["app"] = app_block(state.targets);
}

}  // namespace vq::engine
