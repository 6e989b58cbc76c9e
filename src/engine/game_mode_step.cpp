#include "engine/game_mode_step.h"

#include "engine/backend_status.h"
#include "engine/engine_state.h"
#include "gamemode/game_session.h"

namespace vq::engine {

void game_mode_game_started(EngineState& state, std::uint32_t game_pid) {
  if (!state.start.gsession) return;
  state.start.gsession->control.lock()->game_pids.insert(game_pid);
  gamemode::gsession_start(*state.start.gsession);
}

void game_mode_process_changed(EngineState& state, std::uint32_t game_pid) {
  if (state.start.gsession) state.start.gsession->control.lock()->game_pids.insert(game_pid);
}

void game_mode_game_closed(EngineState& state) {
  if (!state.start.gsession) return;
  gamemode::gsession_stop(*state.start.gsession);
  state.start.gsession->control.lock()->game_pids.clear();
}

void game_mode_play_features(EngineState& state, PlayFeatures& play) {
  if (!state.start.gsession) return;
  play.gsession_settings = gamemode::gsession_settings(state.view());
  play.gsession_status = gamemode::gsession_status(*state.start.gsession);
}

}  // namespace vq::engine
