// The Battlefield 6 step, right after game detection: whether the game is installed and whether its
// anti-cheat service runs, which decides whether PresentMon may be started at all.
#include "engine/engine_state.h"
#include "engine/game_choice.h"
#include "gamesettings/bf6_files.h"
#include "network/live_network.h"

namespace vq::engine {
namespace {

constexpr double kPresenceCheckSecs = 120.0;

}  // namespace

void bf6_step(EngineState& state, const Tick& tick) {
  TargetState& targets = state.targets;
  if (tick.now - targets.last_bf6_check > kPresenceCheckSecs) {
    targets.bf6_present =
        bf6_installed(state.start.data_dir, [] { return gamesettings::find_bf6_profile().has_value(); });
    targets.last_bf6_check = tick.now;
  }
  // The trace kept ready for the game is the game's own once it is followed, this very tick included:
  // it runs on through the engine's rests, when a new one could not start beside the anti-cheat, and
  // ends once the game has gone.
  if (targets.bf6_present && targets.game && is_bf6_image_path(targets.game->exe)) return;
  const std::optional<Bf6Idle> idle = bf6_idle(targets.bf6_present, targets.game, state.processes.list);
  if (!idle) return;
  targets.ea_anticheat_running = idle->anticheat_running;
  if (idle->trace_ahead) network::start_trace_ahead_of_game();
}

}  // namespace vq::engine
