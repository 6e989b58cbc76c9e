// The game session: while the game runs, background apps of the braked categories get below-normal
// priority, power throttling, the efficiency cores where there are any and one trim; new ones are
// caught within seconds. Every change is written to apps_frenadas.json before it is made and leaves
// the file only once it is undone, so a crash is undone at the next start.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/guarded.h"
#include "base/json.h"
#include "common/live_view.h"
#include "core/processes.h"
#include "core/thread.h"
#include "gamemode/braked_app.h"

namespace vq::gamemode {

// What the session needs from the program above it.
struct SessionHooks {
  // The background-app kind word of an executable name, or nothing.
  std::function<std::optional<std::string>(std::string_view exe)> app_kind;
  // pid → app label of the program's own suite in a process list.
  std::function<std::map<std::uint32_t, std::string>(std::span<const core::ProcInfo>)> suite;
  // Starts a detached thread; false when the system would not start one.
  core::ThreadStarter start_thread = core::start_detached_thread;
};

struct SessionControl {
  std::set<std::uint32_t> game_pids;
  bool stop = false;
};

struct GameSessionState {
  GameSessionState(common::SharedLiveView live_view, SessionHooks session_hooks, std::filesystem::path file)
      : view(std::move(live_view)), hooks(std::move(session_hooks)), state_file(std::move(file)) {}
  ~GameSessionState();

  common::SharedLiveView view;
  SessionHooks hooks;
  const std::filesystem::path state_file;  // apps_frenadas.json
  std::atomic<bool> active{false};
  base::Guarded<SessionControl> control;                     // the first lock
  base::Guarded<std::map<std::uint32_t, BrakedApp>> braked;  // the second lock, keyed by pid
  std::mutex wake_mutex;
  std::condition_variable wake;  // the rules thread's pause between passes
  std::mutex rules_mutex;
  std::thread rules;  // under `rules_mutex`
};

using SharedGameSession = std::shared_ptr<GameSessionState>;

// The one state, created at start-up: the records a previous run left are undone and the file goes.
SharedGameSession gsession_state_new(common::SharedLiveView view, SessionHooks hooks);
SharedGameSession gsession_state_new(common::SharedLiveView view, SessionHooks hooks,
                                     std::filesystem::path state_file);

// The normalised `gsession` preferences of the view.
base::Json gsession_settings(const common::LiveView& view);

// {active, n, apps, ecores}.
base::Json gsession_status(GameSessionState& state);

// Whether the engine has told the session of a running game. The routes' running flag comes from the
// live snapshot, published at the end of the tick that started the game, so it can lag behind this.
bool gsession_has_game(GameSessionState& state);

// Starts the rules thread when the `on` setting is set and it is not running.
void gsession_start(GameSessionState& state);
// Stops the rules; the braked apps are put back on the rules thread, or, when none runs, on a thread
// of their own, and on the caller's when no thread can be started.
void gsession_stop(GameSessionState& state);

// At exit: the rules stop, every braked app is put back and apps_frenadas.json goes.
void gsession_exit(GameSessionState& state);

// The program's one state, once start-up has made it.
void set_game_session(SharedGameSession state);
SharedGameSession game_session();
// The live view with the user's preferences, through the one state; none before start-up made it.
common::SharedLiveView game_session_view();

// Takes the table out under its lock and undoes it; the file then holds what is left (nothing).
void release_all_braked(GameSessionState& state);

// For each record whose pid and creation time still match a running process: priority back, power
// throttling off, default CPU sets cleared when it had been moved.
void release_braked_apps(const std::vector<BrakedApp>& apps);

// One pass of the rules over a process list: brakes what is neither protected nor braked yet.
void brake_pass(GameSessionState& state, std::span<const core::ProcInfo> list);

}  // namespace vq::gamemode
