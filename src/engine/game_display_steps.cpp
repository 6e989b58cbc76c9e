// The game, GPU and display steps of the tick, on the engine thread.
#include <fmt/format.h>

#include "base/clock.h"
#include "base/json_lookup.h"
#include "engine/display_path.h"
#include "engine/engine_state.h"
#include "engine/game_display.h"
#include "engine/game_display_object.h"
#include "engine/game_object.h"
#include "engine/gpu_top.h"
#include "frames/frames_snapshot.h"
#include "sys/game_window.h"
#include "sys/gpu_adapter_names.h"

namespace vq::engine {
namespace {

constexpr double kDisplayListSecs = 30.0;
constexpr std::uint64_t kGameDisplayEvery = 3;
constexpr std::string_view kFollowedCardText = "Se mide la tarjeta donde corre el juego: {}";

// Nothing until a sensor object has been cached, or when that object holds no usable `util`.
std::optional<double> card_util(const EngineState& state) {
  if (!state.sensors.cached) return std::nullopt;
  return base::json_double(base::json_member(base::json_member(*state.sensors.cached, "gpu"), "util"));
}

// `emplace` keeps the first name if a pid appears twice.
sys::ProcessNames process_names(const EngineState& state) {
  sys::ProcessNames names;
  for (const core::ProcInfo& process : state.processes.list) names.emplace(process.pid, process.name);
  return names;
}

// Lists read at second 100 are still used at 130 and read again just after. The stored time starts
// at 0, so the first call reads them once `now` is past 30.
void refresh_display_lists(EngineState& state, double now) {
  if (now - state.display.last_display_refresh <= kDisplayListSecs) return;
  state.display.displays = sys::list_displays();
  state.display.adapters_by_luid = sys::gpu_adapters_by_luid();
  state.display.last_display_refresh = now;
}

// The display that shows the process's main window.
std::optional<sys::DisplayInfo> monitor_of(const EngineState& state, std::uint32_t pid) {
  const std::optional<core::WindowHandle> window = sys::main_window_of_pid(pid);
  if (!window) return std::nullopt;
  // Looks in the cached list, so a display connected since the last refresh is not found until the
  // next one.
  return display_named(state.display.displays, sys::window_monitor_name(*window));
}

// With no object yet it is due on each tick, so a new target gets one without waiting. After that
// it is rebuilt every third tick, provided processes are planned and the sensors were sampled.
bool game_display_due(const EngineState& state, const Tick& tick) {
  if (!state.display.game_display) return true;
  return tick.plan.procs && tick.sensors_sampled && tick.n % kGameDisplayEvery == 0;
}

}  // namespace

void gpu_process_rows(EngineState& state, const Tick&) {
  sys::GpuProcessSampler* sampler = gpu_process_sampler(state);
  if (!sampler) {
    // Emptied so that rows from an earlier sample do not stay published.
    state.display.gpu_top = base::Json::array();
    state.display.gpu_rows = base::Json::array();
    return;
  }
  // Stays empty when the NVIDIA library did not load; the rows are then built from the sampler
  // alone.
  sys::NvmlProcessLoads loads;
  with_nvidia_state(state, [&loads](sys::Nvml& nvml) { loads = sys::nvml_process_utilization(nvml); });
  GpuLists lists = gpu_lists(sys::gpu_sample_processes(*sampler, loads, process_names(state)),
                             card_util(state), state.targets.game);
  state.display.gpu_top = std::move(lists.top);
  state.display.gpu_rows = std::move(lists.all);
}

// When not due, the previous object stays in place and continues to supply the refresh rate and
// `measure`.
void game_display_step(EngineState& state, const Tick& tick) {
  if (!game_display_due(state, tick)) return;
  const CaptureTarget* target = state.targets.game         ? &*state.targets.game
                                : state.targets.foreground ? &*state.targets.foreground
                                                           : nullptr;
  if (!target) {
    // Clearing the object sends `display_max_hz` back to the start-up value and makes `measure`
    // null.
    state.display.game_display.reset();
    return;
  }
  // Must precede the adapter and monitor lookups below, which both read these lists.
  refresh_display_lists(state, tick.now);

  GameDisplay display{.target = target, .is_game = state.targets.game.has_value()};
  // Without the sampler both `luid` and `game_gpu` stay empty and end up as null.
  if (const sys::GpuProcessSampler* sampler = gpu_process_sampler(state)) {
    display.luid = sys::gpu_adapter_of_pid(*sampler, target->pid);
    if (!state.display.adapters_by_luid.empty()) {
      display.game_gpu = adapter_description(state.display.adapters_by_luid, display.luid);
    }
  }
  bool followed = false;
  // The card's name is read after the follow call, so `stats_gpu` reflects any switch that call
  // made. If the library did not load, the callback does not run and `followed` stays false.
  const bool nvidia = with_nvidia_state(state, [&](sys::Nvml& nvml) {
    followed = sys::nvml_follow_process_gpu(nvml, display.game_gpu, target->pid);
    display.stats_gpu = nvml.gpu_name;
  });
  // Without the NVIDIA library the process's own adapter is named as the source of the readings;
  // it may be unknown.
  if (!nvidia) display.stats_gpu = display.game_gpu;
  display.monitor = monitor_of(state, target->pid);
  display.monitors = state.display.displays.size();
  state.display.game_display = game_display_json(display);

  // `followed` can become true only in the callback that also fills `stats_gpu`, which is why the
  // dereference below is valid.
  if (followed) {
    alert_beep_on_hitch(state, "info", "info",
                        fmt::format(fmt::runtime(kFollowedCardText), *display.stats_gpu), tick.now);
  }
}

// Belongs after `game_display_step`, whose object it reads. The hub's value is written under its
// lock, which is released at the end of the statement.
void refresh_rate_step(EngineState& state, const Tick&) {
  *state.hub().refresh_hz.lock() = display_max_hz(state.display.game_display, state.start.start_max_hz);
}

// With nothing measured the object holds only a false `active`, which makes `add_frame_generation`
// leave it alone.
base::Json fps_base(EngineState& state, const Tick& tick) {
  if (!state.targets.game && !state.targets.foreground) {
    base::Json fps = base::Json::object();
    fps["active"] = false;
    return fps;
  }
  return frames::frames_snapshot(state.hub(), tick.now);
}

// Reads the present mode from the snapshot's `fps`, so that block must already be there; without
// it the mode is passed as empty text.
void display_keys_step(EngineState& state, const Tick&, base::Json& snapshot) {
  const std::optional<double> max_hz = display_max_hz(state.display.game_display, state.start.start_max_hz);
  snapshot["max_hz"] = max_hz ? base::json_number(*max_hz) : base::Json();
  if (state.display.game_display) {
    // Copied out so that the lock on the statistics is not held while the measure is built.
    const std::uint64_t swap_chains = state.hub().stats.lock()->swap_chains;
    const base::Json* fps = base::json_member(snapshot, "fps");
    const std::optional<std::string_view> mode =
        base::json_text(base::json_member(base::json_member(fps, "present_mode"), "label"));
    snapshot["measure"] = display_path_measure(*state.display.game_display, swap_chains, mode.value_or(""));
  } else {
    snapshot["measure"] = nullptr;
  }
  snapshot["admin"] = state.start.admin;
  // Read from the clock at this point, so it can be later than the tick's own `now`.
  snapshot["time"] = base::json_number(base::now_unix_secs());
}

// Only the served game is passed on; an application measured in the foreground is not.
base::Json short_game_object(EngineState& state, const Tick&) { return short_game_json(state.targets.game); }

}  // namespace vq::engine
