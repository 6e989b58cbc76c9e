// The Battlefield 6 step, right after game detection: whether the game is installed and whether its
// anti-cheat service runs, which decides whether PresentMon may be started at all.
#include <system_error>

#include "base/unicode.h"
#include "engine/engine_state.h"
#include "engine/game_choice.h"
#include "network/live_network.h"

namespace vq::engine {
namespace {

constexpr double kPresenceCheckSecs = 120.0;
constexpr std::string_view kBf6Exe = "bf6.exe";

}  // namespace

void bf6_step(EngineState& state, const Tick& tick) {
  TargetState& targets = state.targets;
  if (tick.now - targets.last_bf6_check > kPresenceCheckSecs) {
    std::error_code error;
    targets.bf6_present = std::filesystem::exists(state.start.data_dir / "bf6_ruta.json", error);
    targets.last_bf6_check = tick.now;
  }
  if (!targets.bf6_present) return;
  if (targets.game && base::ascii_iequals(targets.game->exe, kBf6Exe)) return;
  if (!targets.game) network::start_trace_ahead_of_game();
  targets.ea_anticheat_running = ea_anticheat_running(state.processes.list);
}

}  // namespace vq::engine
