// Pausing background services while the game runs and closing apps, with everything put back at
// the game's exit, at the program's exit, and at the next start after a crash.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/json.h"
#include "common/live_view.h"
#include "tweaks/slim_state.h"

namespace vq::tweaks {

// What pausing needs from game mode, which closes and reopens apps. Empty members do nothing.
struct PlayHooks {
  // Closes the apps of the game session's rules; aggressive: also everything but the kept ones.
  std::function<void(bool aggressive)> close_apps;
  std::function<void()> closeapps_reopen;
  std::function<void()> onedrive_reopen;
};

// Set once at start-up, before the engine runs.
void set_play_hooks(PlayHooks hooks);

// POST /api/slim/pause: the first of close_on, mode, on that the body holds is stored, else the
// list of chosen services.
base::Json api_slim_pause(SlimState& state, const base::Json& body);

// At game start: closes apps when asked to and pauses the running pausable services on a thread.
// Returns at once. The engine's view gets one notice of what was paused.
void slim_pause_start(SlimState& state, common::SharedLiveView view);

// At game exit: a pause still running gives up; the paused services are resumed on a thread and
// the closed apps reopened. Returns at once.
void slim_game_closed(SlimState& state);

// At start-up and exit: resumes what a run left paused and repairs a Windows Update orchestrator
// left disabled. Runs to the end. Without a state, also puts back the restore points' creation
// frequency that a run left lifted.
void repair_leftover_changes(SlimState& state);
void repair_leftover_changes();

// Reopens the apps closed for the game.
void reopen_closed_apps();

// Closes the apps as the pause settings say.
void close_apps_on_game_start(SlimState& state);

struct PausedRecord {
  std::vector<std::string> names;            // paused while running
  base::Json starts = base::Json::object();  // service → {start, delayed} before the pause
  bool empty() const { return names.empty() && starts.empty(); }
};

// The record as it stands; it is only cleared once the services are back.
PausedRecord paused_record(SlimState& state);
void resume_services(const PausedRecord& record);
void clear_paused_record(SlimState& state, const PausedRecord& resumed);

// The body of a pause run, on the caller's thread; the names paused.
std::vector<std::string> pause_services_now(SlimState& state, std::uint64_t generation);

}  // namespace vq::tweaks
