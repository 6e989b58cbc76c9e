// The keys every snapshot carries last: the game-mode features, the recorder and its hotkey, the
// preferences, the recent events, the rights, the time, the build and the overlay window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/json.h"

namespace vq::engine {

struct EngineState;

// The fixed word of the snapshot's `engine`: this back end's build.
inline constexpr std::string_view kEngineBuild = "vq-cpp";

// The most recent events the snapshot carries.
inline constexpr std::size_t kStatusEvents = 8;

// What the game-mode features report now. A feature whose part of the program is not running
// reports itself off.
struct PlayFeatures {
  bool services_paused_on = false;  // pausing services while playing
  std::uint64_t services_paused = 0;
  std::string pause_mode = "standard";  // "standard" or "aggressive"
  bool close_apps_on = false;
  // The game-session settings and status objects, when the game-session state exists.
  std::optional<base::Json> gsession_settings;
  std::optional<base::Json> gsession_status;
  bool notif_quiet_on = false;
  bool timer_on = false;
  bool timer_active = false;
  bool standby_on = false;
  std::string standby_mode;
  std::uint64_t purges = 0;
  std::uint64_t freed_mb = 0;
};

// `play`: svc, close, apps, notif, timer, standby; each feature that is on is "active" while a game
// is followed and "standby" while none is.
base::Json play_status(const PlayFeatures& features, bool following_game);

// `rec`: the recorder's status (nothing before the recorder exists) with `hotkey` and `hotkey_ok`.
base::Json rec_status(std::optional<base::Json> recorder_status, const std::optional<std::string>& hotkey,
                      bool hotkey_ok);

// The newest events of the log (oldest first), newest first, each with `ago` seconds before `now`.
base::Json recent_events(const base::Json& event_log, double now);

// The overlay window's status when the overlay exists, else the shown-nothing object.
base::Json overlay_status_or_off(const std::optional<base::Json>& overlay);

// Everything the status keys are made of, read by the engine's step from their owners.
struct BackendStatusInputs {
  PlayFeatures play;
  bool following_game = false;
  std::optional<base::Json> recorder_status;
  std::optional<std::string> hotkey;
  bool hotkey_ok = true;
  base::Json preferences = base::Json::object();
  const base::Json* event_log = nullptr;  // the engine's live-event list; none: no events
  bool admin = false;
  double now = 0;
  std::optional<base::Json> overlay;
};

// Sets `play`, `rec`, `prefs`, `events`, `admin`, `time`, `engine` and `overlay` on the snapshot,
// replacing a key in place or appending it.
void set_backend_status(base::Json& snapshot, BackendStatusInputs inputs);

// The step of the tick: reads the inputs and sets the keys.
void backend_tick_status(EngineState& state, base::Json& snapshot);

}  // namespace vq::engine
