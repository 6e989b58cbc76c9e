/*
 * Builds the status part of the snapshot from values gathered beforehand, so nothing here asks the
 * system or the engine. set_backend_status takes the inputs by value and hands them to one builder
 * per key, moving out the large ones. The builders fill in defaults for parts that do not exist,
 * so every key is present on each call.
 */
#include "engine/backend_status.h"

#include <algorithm>

#include "base/json_lookup.h"

namespace vq::engine {
namespace {

// Being on and being at work are separate: a feature that is on reports "standby" until a game is
// followed, one that is off reports "off" even during a game.
base::Json feature_state(bool on, bool following_game) {
  if (!on) return "off";
  return following_game ? "active" : "standby";
}

// Missing settings, a missing `on` and an `on` of another kind all read as off.
bool gsession_on(const PlayFeatures& features) {
  if (!features.gsession_settings) return false;
  return base::json_bool(base::json_member(*features.gsession_settings, "on")).value_or(false);
}

std::uint64_t gsession_braked(const PlayFeatures& features) {
  if (!features.gsession_status) return 0;
  return base::json_uint(base::json_member(*features.gsession_status, "n")).value_or(0);
}

// An event without a time has no age: null, so that the page does not tell it as just now.
base::Json event_with_age(const base::Json& event, double now) {
  // Works on a copy, because the event belongs to the engine's log and the age is true only for
  // this snapshot.
  base::Json copy = event;
  const auto t = base::json_double(base::json_member(event, "t"));
  copy["ago"] = t ? base::json_number(now - *t) : base::Json(nullptr);
  return copy;
}

// Replaces the key in place, or appends it.
void set_key(base::Json& snapshot, const char* key, base::Json value) { snapshot[key] = std::move(value); }

}  // namespace

base::Json play_status(const PlayFeatures& f, bool following_game) {
  base::Json svc = base::Json::object();
  svc["on"] = f.services_paused_on;
  svc["state"] = feature_state(f.services_paused_on, following_game);
  svc["n"] = f.services_paused;
  svc["mode"] = f.pause_mode;

  base::Json close = base::Json::object();
  close["on"] = f.close_apps_on;
  close["state"] = feature_state(f.close_apps_on, following_game);
  close["mode"] = f.pause_mode;

  const bool apps_on = gsession_on(f);
  base::Json apps = base::Json::object();
  apps["on"] = apps_on;
  apps["state"] = feature_state(apps_on, following_game);
  apps["n"] = gsession_braked(f);

  base::Json notif = base::Json::object();
  notif["on"] = f.notif_quiet_on;
  notif["state"] = feature_state(f.notif_quiet_on, following_game);

  base::Json timer = base::Json::object();
  timer["on"] = f.timer_on;
  timer["state"] = feature_state(f.timer_on, following_game);
  timer["active"] = f.timer_active;

  base::Json standby = base::Json::object();
  standby["on"] = f.standby_on;
  standby["mode"] = f.standby_mode;
  standby["state"] = feature_state(f.standby_on, following_game);
  standby["purges"] = f.purges;
  standby["freed_mb"] = f.freed_mb;

  base::Json play = base::Json::object();
  play["svc"] = std::move(svc);
  play["close"] = std::move(close);
  play["apps"] = std::move(apps);
  play["notif"] = std::move(notif);
  play["timer"] = std::move(timer);
  play["standby"] = std::move(standby);
  return play;
}

base::Json rec_status(std::optional<base::Json> recorder_status, const std::optional<std::string>& hotkey,
                      bool hotkey_ok) {
  // A missing status and one that is not an object both become a plain "not recording", so the two
  // hotkey keys below always have an object to go into.
  base::Json rec = recorder_status && recorder_status->is_object() ? std::move(*recorder_status)
                                                                   : base::Json{{"recording", false}};
  rec["hotkey"] = hotkey.value_or("");
  rec["hotkey_ok"] = hotkey_ok;
  return rec;
}

base::Json recent_events(const base::Json& event_log, double now) {
  base::Json events = base::Json::array();
  if (!event_log.is_array()) return events;
  const std::size_t count = std::min(kStatusEvents, event_log.size());
  // Counts back from the end of the log: with 20 events it takes indexes 19 down to 12, with 3
  // events 2, 1 and 0. An empty log never enters the loop, so `size - 1` cannot wrap around.
  for (std::size_t i = 0; i < count; ++i) {
    events.push_back(event_with_age(event_log[event_log.size() - 1 - i], now));
  }
  return events;
}

base::Json overlay_status_or_off(const std::optional<base::Json>& overlay) {
  if (overlay) return *overlay;
  base::Json off = base::Json::object();
  off["on"] = false;
  off["hotkey"] = "";
  off["err"] = nullptr;
  return off;
}

void set_backend_status(base::Json& snapshot, BackendStatusInputs inputs) {
  // A snapshot of any other kind is replaced by an empty object and its content dropped, since
  // keys can be set only on an object.
  if (!snapshot.is_object()) snapshot = base::Json::object();
  set_key(snapshot, "play", play_status(inputs.play, inputs.following_game));
  // Moves the recorder status out of `inputs`, as the next line does with the preferences; neither
  // may be read again after its key is set.
  set_key(snapshot, "rec", rec_status(std::move(inputs.recorder_status), inputs.hotkey, inputs.hotkey_ok));
  set_key(snapshot, "prefs", std::move(inputs.preferences));
  set_key(snapshot, "events",
          inputs.event_log ? recent_events(*inputs.event_log, inputs.now) : base::Json::array());
  set_key(snapshot, "admin", inputs.admin);
  set_key(snapshot, "time", base::json_number(inputs.now));
  set_key(snapshot, "engine", std::string(kEngineBuild));
  set_key(snapshot, "overlay", overlay_status_or_off(inputs.overlay));
}

}  // namespace vq::engine
