// The detection step and the game's start and change-of-process transitions, on the engine thread.
#include <utility>

#include "base/json_lookup.h"
#include "common/driver_profile.h"
#include "core/processes.h"
#include "core/state_files.h"
#include "core/topic_log.h"
#include "engine/engine_state.h"
#include "engine/game_choice.h"
#include "engine/game_display.h"
#include "engine/game_exit.h"
#include "engine/game_mode_step.h"
#include "gamesettings/dlss_state.h"
#include "tweaks/slim_pause.h"

namespace vq::engine {
namespace {

std::filesystem::path presentmon_log(const EngineState& state) {
  return state.start.data_dir / "presentmon.log";
}

// The game found by a fresh look at the processes; a quiet engine refreshes the list itself.
std::optional<CaptureTarget> scan_for_game(EngineState& state, const Tick& tick) {
  if (!tick.active() || state.processes.list.empty()) refresh_process_table(state, std::nullopt);
  const std::optional<core::ProcInfo> found = pick_game_process(state.processes.list, state.start.config);
  if (!found) return std::nullopt;
  return game_target_of(*found, core::process_image_path(found->pid), state.start.config, tick.now);
}

void publish_current_game(EngineState& state, const CaptureTarget& game) {
  common::set_current_game(state.view(), common::CurrentGame{game.path, game.pid, current_game_info(game)});
}

// Battlefield 6 keeps its settings beside no file the program can find by itself.
void remember_bf6_path(const EngineState& state, const CaptureTarget& game) {
  if (!game.path || !is_bf6_image_path(*game.path)) return;
  base::Json record = base::Json::object();
  record["exe"] = *game.path;
  (void)core::write_json_atomic(state.start.data_dir / "bf6_ruta.json", record);
}

// The graphics card the machine profile names, else the one the NVIDIA library measures: the DLSS
// measurement keeps its results per card, and a game played before any profile was read still has
// its card known.
std::string measured_gpu_name(EngineState& state) {
  {
    const auto profile = state.view().machine_profile.lock();
    const std::optional<std::string_view> named =
        base::json_text(base::json_member(base::json_member(*profile, "gpu"), "name"));
    if (named && !named->empty()) return std::string(*named);
  }
  std::string measured;
  with_nvidia_state(state, [&measured](sys::Nvml& nvml) { measured = nvml.gpu_name; });
  return measured;
}

void start_game(EngineState& state, CaptureTarget game, const Tick& tick) {
  core::append_log_line(presentmon_log(state), game_start_line(game, state.processes.list));
  if (state.targets.foreground) switch_capture_target(state, std::nullopt);
  frames::reset_frame_stats(state.hub(), tick.now);
  remember_bf6_path(state, game);
  if (is_cod_game(game)) {
    common::set_driver_profile_exe(driver_profile_exe_of(game));
    gamesettings::dlss_set_gpu_name(measured_gpu_name(state));
  }
  publish_current_game(state, game);
  game_mode_game_started(state, game.pid);
  tweaks::slim_pause_start(tweaks::slim_state(), state.start.view);
  state.targets.game = std::move(game);
  if (state.memory.active) start_capture(state);
}

// The same game under a new process: no notice and no game-mode work, only the capture follows it.
void change_game_process(EngineState& state, CaptureTarget game) {
  core::append_log_line(presentmon_log(state), process_change_line(*state.targets.game, game));
  const bool restart = state.capture.running.has_value() && is_cod_game(game);
  if (restart) stop_capture(state);
  publish_current_game(state, game);
  game_mode_process_changed(state, game.pid);
  state.targets.game = std::move(game);
  if ((restart || state.memory.active) && !state.capture.running) start_capture(state);
}

}  // namespace

void detect_game(EngineState& state, const Tick& tick) {
  if (state.targets.game && core::is_process_alive(state.targets.game->pid)) return;
  std::optional<CaptureTarget> candidate = scan_for_game(state, tick);
  const GameChange change = game_change(state.targets.game, candidate,
                                        [&state] { return core::is_process_alive(state.targets.game->pid); });
  switch (change) {
    case GameChange::none:
      return;
    case GameChange::exit:
      on_game_exit(state);
      return;
    case GameChange::exit_then_start:
      on_game_exit(state);
      start_game(state, std::move(*candidate), tick);
      return;
    case GameChange::start:
      start_game(state, std::move(*candidate), tick);
      return;
    case GameChange::process_change:
      change_game_process(state, std::move(*candidate));
      return;
  }
}

}  // namespace vq::engine
