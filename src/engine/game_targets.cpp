/*
 * Reads and clears the engine's targets: a set game hides the foreground one, which stays stored
 * until dropped.
 */
#include "engine/game_targets.h"

#include "engine/engine_state.h"

namespace vq::engine {

std::uint32_t measured_pid(const TargetState& targets) {
  if (targets.game) return targets.game->pid;
  return targets.foreground ? targets.foreground->pid : 0;
}

void drop_foreground_target(EngineState& state) { state.targets.foreground.reset(); }

}  // namespace vq::engine
