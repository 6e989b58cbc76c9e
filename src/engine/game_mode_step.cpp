/*
 * Switches the game-mode features together as the watched game starts, changes process and closes.
 * The start turns on the session, muting, live boost, streaming affinity and notices; the close
 * undoes them, and the tick keeps the boost and the affinity up to date in between. The session is
 * optional, so each use of it is guarded while the other features run without it. The last two
 * functions only read, filling the page's play features.
 */
#include "engine/game_mode_step.h"

#include <tuple>

#include "base/json_lookup.h"
#include "engine/backend_status.h"
#include "engine/engine_state.h"
#include "gamemode/game_mode_notices.h"
#include "gamemode/game_session.h"
#include "gamemode/live_boost.h"
#include "gamemode/quiet_notifications.h"
#include "gamemode/stream_affinity.h"
#include "overlay/notice_windows.h"
#include "tweaks/slim_pause.h"
#include "tweaks/slim_state.h"

namespace vq::engine {

void game_mode_game_started(EngineState& state, std::uint32_t game_pid) {
  if (state.start.gsession) {
    // The lock is a temporary that ends with this statement, so gsession_start runs without it
    // held.
    state.start.gsession->control.lock()->game_pids.insert(game_pid);
    gamemode::gsession_start(*state.start.gsession);
  }
  gamemode::notif_mute();
  gamemode::liveboost_game_started();
  gamemode::stream_affinity_game_started();
  overlay::notice_game_pid().store(game_pid);
  gamemode::start_game_mode_notice(game_pid);
}

void game_mode_process_changed(EngineState& state, std::uint32_t game_pid) {
  // Adds to the set, so the earlier pid stays beside the new one until the game closes.
  if (state.start.gsession) state.start.gsession->control.lock()->game_pids.insert(game_pid);
}

void game_mode_game_closed(EngineState& state) {
  // Read before anything is put back, so the notice tells what is being undone.
  gamemode::show_exit_notice(gamemode::play_changes_now());
  tweaks::slim_game_closed(tweaks::slim_state());
  gamemode::notif_restore();
  gamemode::liveboost_restore_timer();
  gamemode::stream_affinity_restore();
  // Placed after the other restores, so that they also run when there is no session.
  if (!state.start.gsession) return;
  gamemode::gsession_stop(*state.start.gsession);
  state.start.gsession->control.lock()->game_pids.clear();
}

void game_mode_tick(EngineState& state) {
  const bool game_running = state.targets.game.has_value();
  gamemode::liveboost_tick(game_running);
  gamemode::stream_affinity_upkeep(game_running);
}

void slim_play_features(tweaks::SlimState& slim, PlayFeatures& play) {
  // Both values come from one call, so they describe the same moment.
  std::tie(play.services_paused_on, play.services_paused) = tweaks::slim_pause_state(slim);
  play.pause_mode = tweaks::slim_pause_mode(slim);
  play.close_apps_on = tweaks::slim_close_on(slim);
}

void game_mode_play_features(EngineState& state, PlayFeatures& play) {
  slim_play_features(tweaks::slim_state(), play);
  play.notif_quiet_on = gamemode::notif_quiet_pref();
  const base::Json boost = gamemode::liveboost_status();
  play.timer_on = base::json_get_bool(boost, "timer", false);
  play.timer_active = base::json_get_bool(boost, "timer_active", false);
  play.standby_on = base::json_get_bool(boost, "standby", false);
  play.standby_mode = base::json_get_text(boost, "standby_mode", "start");
  play.purges = base::json_get_uint(boost, "purges", 0);
  play.freed_mb = base::json_get_uint(boost, "freed_mb", 0);
  // Without a session the two members below keep what the caller put in them.
  if (!state.start.gsession) return;
  play.gsession_settings = gamemode::gsession_settings(state.view());
  play.gsession_status = gamemode::gsession_status(*state.start.gsession);
}

}  // namespace vq::engine
