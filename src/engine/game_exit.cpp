// The game-exit transition, on the engine thread.
#include "engine/game_exit.h"

#include "common/driver_profile.h"
#include "core/processes.h"
#include "core/topic_log.h"
#include "engine/engine_state.h"
#include "engine/game_mode_step.h"

namespace vq::engine {

void on_game_exit(EngineState& state) {
  if (state.targets.game) {
    const CaptureTarget& game = *state.targets.game;
    // Logged while the target still holds its exe and pid, which the reset further down discards.
    core::append_log_line(state.start.data_dir / "presentmon.log",
                          game_exit_line(game, core::is_process_alive(game.pid), state.processes.list));
  }
  stop_capture(state);
  if (state.targets.game) {
    // Copied out because reset() ends the life of the target that holds it.
    const std::uint32_t pid = state.targets.game->pid;
    remove_rows_of_pid(state.display.gpu_rows, pid);
    remove_rows_of_pid(state.display.gpu_top, pid);
    remove_rows_of_pid(state.processes.top, pid);
    state.targets.game.reset();
  }
  common::set_current_game(state.view(), std::nullopt);
  // With the game gone, the driver profile goes back to the main game of the configuration,
  // whichever game has just closed.
  common::set_driver_profile_exe(main_game_exe(state.start.config));
  game_mode_game_closed(state);
}

}  // namespace vq::engine
