/*
 * Runs one step of the DLSS measurement for the engine's tick and passes on what it returns. The
 * GPU name is handed over first and the inputs are gathered, then the measurement ticks under its
 * own lock, reading frames through two callbacks. Log lines are written while that lock is held;
 * notices are shown after its release.
 */
#include "base/clock.h"
#include "base/json_lookup.h"
#include "common/backend.h"
#include "core/topic_log.h"
#include "engine/dlss_feed.h"
#include "engine/dlss_notices.h"
#include "engine/game_choice.h"
#include "gamesettings/dlss_play_tick.h"
#include "matches/match_store.h"
#include "overlay/overlay_state.h"

namespace vq::engine {
namespace {

std::string snapshot_text(const base::Json& snapshot, std::string_view outer, std::string_view inner) {
  return std::string(
      base::json_text(base::json_member(base::json_member(snapshot, outer), inner)).value_or(""));
}

std::string game_server(const base::Json& snapshot) {
  const base::Json* server = base::json_member(base::json_member(snapshot, "server"), "server");
  return std::string(base::json_text(base::json_member(server, "ip")).value_or(""));
}

gamesettings::DlssTickInputs tick_inputs(EngineState& state, const base::Json& snapshot, double now) {
  gamesettings::DlssTickInputs in;
  const bool cod = state.targets.game && is_cod_game(*state.targets.game);
  // Needs a target, a running capture and a supported game together; the server address below is
  // filled in only when all three hold.
  in.playing = state.targets.game && state.capture.running && cod;
  in.match_analysis_on = cod && matches::match_analysis_on(common::backend_matches(common::backend()));
  in.server = in.playing ? game_server(snapshot) : std::string();
  in.now = now;
  in.english = overlay::english_wanted();
  return in;
}

void write_log_lines(const gamesettings::DlssState& dlss, const std::vector<std::string>& lines) {
  // The log sits in the folder of the measurement's state file, so without a state path the lines
  // are dropped.
  if (!dlss.state_path || lines.empty()) return;
  const std::filesystem::path log = dlss.state_path->parent_path() / "presentmon.log";
  for (const std::string& line : lines) core::append_log_line(log, line);
}

}  // namespace

void dlss_feed_step(EngineState& state, const base::Json& snapshot) {
  gamesettings::dlss_set_gpu_name(snapshot_text(snapshot, "gpu", "name"));
  const frames::FrameHub& hub = state.hub();
  // The callbacks hold a reference to the hub, not a copy, so the hub has to outlive this object;
  // the engine state keeps it alive through the call.
  const gamesettings::DlssFrameSource frames{
      [&hub] { return frames::frame_count_total(hub); },
      [&hub](std::uint64_t cursor) { return frames::frame_times_since(hub, cursor); }};
  const gamesettings::DlssTickInputs in = tick_inputs(state, snapshot, base::now_unix_secs());
  gamesettings::DlssTickResult result;
  {
    auto dlss = gamesettings::dlss_state().lock();
    result = gamesettings::dlss_engine_tick(*dlss, in, frames);
    write_log_lines(*dlss, result.log_lines);
  }
  // The overlay takes its own locks, never under the measurement's.
  show_dlss_notices(result);
}

}  // namespace vq::engine
