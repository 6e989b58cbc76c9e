// The frames, processes, streaming, server and sensor-summary blocks of the full tick.
#include <set>

#include "core/own_process.h"
#include "engine/engine_state.h"
#include "engine/snapshot_blocks.h"
#include "network/live_network.h"
#include "sys/process_cpu.h"
#include "verdict/stream_advice.h"

namespace vq::engine {
namespace {

// Process lists older than this are no longer shown: the process step has stopped refreshing them.
constexpr double kStaleProcessListSecs = 8;

// The limit itself counts as stale: lists refreshed at second 100 survive at 107.9 and are emptied
// at 108. It has to run before the step copies them into the snapshot.
void drop_stale_process_lists(EngineState& state, const Tick& tick) {
  if (tick.now - state.processes.last_table_refresh < kStaleProcessListSecs) return;
  state.processes.top = base::Json::array();
  state.display.gpu_top = base::Json::array();
}

// The game wins over the application in front. The pointer leads into `state.targets`, so it must
// not be kept past a change of target.
const CaptureTarget* measured_target(const EngineState& state) {
  if (state.targets.game) return &*state.targets.game;
  if (state.targets.foreground) return &*state.targets.foreground;
  return nullptr;
}

// Each call stores a new reading in `game_io`, so a second call with the same tick time would find
// no elapsed time and give nothing. A target absent from the process list gives nothing either.
std::optional<double> measured_io_rate(EngineState& state, const Tick& tick) {
  const CaptureTarget* target = measured_target(state);
  if (!target) return std::nullopt;
  for (const core::ProcInfo& process : state.processes.list) {
    if (process.pid == target->pid)
      return game_io_rate(state.blocks.game_io, process.pid, process.io_bytes, tick.now);
  }
  return std::nullopt;
}

// Leaves out pid 0, which Windows gives to its idle process, along with the program's own
// processes and the measured application, so the rows show only what else is using the processor.
base::Json background_jumps(const EngineState& state) {
  std::set<std::uint32_t> excluded{0, core::current_process_id()};
  for (const std::uint32_t pid : suite_process_pids(state)) excluded.insert(pid);
  if (const CaptureTarget* target = measured_target(state)) excluded.insert(target->pid);
  return biggest_cpu_jumps(process_cpu_jump_rows(state, excluded));
}

// Every third tick while the page or the overlay looks, the streaming and recording apps among the
// tick's process rows.
void refresh_streaming_apps(EngineState& state, const Tick& tick) {
  // Returning here keeps the previous block with its older `t`; an empty row list therefore does
  // not wipe the apps found earlier.
  if (!(tick.ui_recent || tick.overlay_visible) || tick.n % 3 != 0 || state.processes.rows.empty()) return;
  const auto display_name = [](std::string_view exe) -> std::optional<std::string> {
    if (const std::optional<std::string_view> name = verdict::streaming_app_name(exe))
      return std::string(*name);
    return std::nullopt;
  };
  state.blocks.streaming =
      base::Json{{"apps", group_streaming_apps(state.processes.rows, state.display.gpu_rows, display_name)},
                 {"t", base::json_number(tick.now)}};
}

}  // namespace

// The order matters: the summary at the end reads `server` back from the snapshot, and the sensor
// blocks it also reads must have been added before this step.
void frame_blocks_step(EngineState& state, const Tick& tick, base::Json& snapshot, base::Json fps) {
  drop_stale_process_lists(state, tick);
  // Has to come before the move below, since it edits `fps` itself.
  add_frame_generation(fps, frames::frame_gen_share(state.hub()));
  snapshot["fps"] = std::move(fps);
  snapshot["top"] = state.processes.top;
  snapshot["gpu_top"] = state.display.gpu_top;
  refresh_streaming_apps(state, tick);
  // The overlay alone keeps the stored block fresh, but it is published only while the page has
  // been looking.
  snapshot["streaming"] = tick.ui_recent ? state.blocks.streaming : base::Json();
  // Follows the served game only; unlike `measured_target`, it does not fall back to the
  // application in front.
  network::follow_game_traffic(state.targets.game ? std::optional(state.targets.game->pid) : std::nullopt);
  snapshot["server"] = network::live_server_block();

  SummaryExtras extras;
  extras.gpu_clock_avg = state.blocks.gpu_clock_avg;
  extras.cpu_clock_avg = state.blocks.cpu_clock_avg;
  extras.game_io_mbs = measured_io_rate(state, tick);
  extras.bg = background_jumps(state);
  extras.logical_processors = sys::logical_cpu_count();
  // Kept in the engine state and not added to this snapshot.
  state.blocks.sensor_summary = build_sensor_summary(snapshot, extras);
}

}  // namespace vq::engine
