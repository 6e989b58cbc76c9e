/*
 * Brings up the parts of the back end in a fixed order, from one snapshot of the configuration.
 * The recorder is created and joined to the frame hub, then the match store, the last record
 * request and the record hotkey follow. Leftover PresentMon sessions are ended next, and the
 * engine starts last. Effects on the machine such as threads, tones and trace sessions go through
 * BackendStartHooks, where an empty hook skips its step.
 */
#include "app/backend_start.h"

#include <algorithm>
#include <array>
#include <utility>

#include "app/hotkey_api.h"
#include "app/match_host.h"
#include "app/record_start.h"
#include "base/json_lookup.h"
#include "base/json_tree.h"
#include "base/unicode.h"
#include "common/games.h"
#include "core/hotkeys.h"
#include "frames/frame_record.h"
#include "frames/presentmon_sessions.h"
#include "recorder/recorder.h"
#include "recorder/recording_lifecycle.h"

namespace vq::app {
namespace {

// Sessions of earlier versions and of the spike test's trials, ended after the main one.
constexpr std::array<std::string_view, 3> kOlderSessions{"VQControlPM_bf6", "VQPrueba", "VQPrueba3"};

// Names are compared without regard to ASCII case, and the spelling added first is the one kept.
void add_once(std::vector<std::string>& names, std::string name) {
  const auto same = [&name](const std::string& other) { return base::ascii_iequals(other, name); };
  if (std::none_of(names.begin(), names.end(), same)) names.push_back(std::move(name));
}

// Filled by end_own_presentmon_sessions and read by started_presentmon_path, which returns nothing
// until then.
common::SetOnce<std::string>& presentmon_slot() {
  static common::SetOnce<std::string> slot;
  return slot;
}

void install_recorder_callback(recorder::Recorder& recorder, bool beep, const BackendStartHooks& hooks) {
  // A beep that cannot sound costs the signal only: the recording starts or is saved all the same.
  std::function<void(std::string_view)> callback = [beep, hooks](std::string_view event) {
    // The tones are worked out here and moved into the thread's closure, because the event is only
    // a view of text that may be gone when the thread runs.
    if (!beep || !hooks.play_tones || !hooks.start_optional_thread) return;
    (void)hooks.start_optional_thread(
        "pitido", [play = hooks.play_tones, tones = recorder_event_tones(event)] { play(tones); });
  };
  *recorder.callback.lock() = std::move(callback);
}

// The callback is installed before the recorder is reachable from the hub or the back end, so no
// frame or caller meets it without one. The sink holds its own shared pointer, which keeps the
// recorder alive as long as the sink exists.
void start_recorder(common::Backend& backend, engine::EngineStart& start, const base::Json& config,
                    const BackendStartHooks& hooks) {
  std::shared_ptr<recorder::Recorder> made =
      recorder::new_recorder(start.data_dir, configured_captures_max_mb(config), nullptr);
  install_recorder_callback(*made, configured_record_beep(config), hooks);
  if (start.hub) {
    start.hub->sinks.lock()->push_back(
        [made](const frames::FrameRecord& frame) { recorder::record_frame(*made, frame); });
  }
  backend.recorder.publish(std::move(made));
}

void seed_last_record_request(common::Backend& backend) {
  const auto preferences = backend.live->preferences.lock();
  const base::Json* duration = base::json_member(*preferences, "rec_duration");
  base::Json seed = base::Json::object();
  // A missing, zero or otherwise falsy duration is stored as null.
  seed["duration"] = duration && base::json_truthy(*duration) ? *duration : base::Json(nullptr);
  seed["delay"] = 0;
  seed["name"] = "";
  *backend.last_record_request.lock() = std::move(seed);
}

// The inner block releases the preferences before save_settings and push_live_event are given the
// view.
void move_hotkey_from_f11(common::LiveView& view) {
  {
    const auto preferences = view.preferences.lock();
    if (!preferences->is_object()) *preferences = base::Json::object();
    (*preferences)["record_hotkey"] = std::string(kDefaultRecordHotkey);
  }
  (void)common::save_settings(view);
  common::push_live_event(view, {"info", "info", std::string(kF11FixedText)});
}

// The hotkey is published before a key is set on it. An empty text means no key is wanted, so
// nothing is registered and the previous outcome is left as it was.
void register_record_hotkey(common::Backend& backend, const base::Json& config) {
  backend.record_hotkey.publish(core::make_hotkey(std::string(kRecordHotkeyLabel), [] { record_toggle(); }));
  const core::HotkeySlot slot = backend.record_hotkey.get();
  std::string text = record_hotkey_text(*backend.live, config);
  if (must_move_from_f11(text, backend.live->preferences.snapshot())) {
    // The text was read before the move, so it is replaced here too; otherwise F11 would still be
    // registered for this run.
    text = std::string(kDefaultRecordHotkey);
    move_hotkey_from_f11(*backend.live);
  }
  if (text.empty()) return;
  const core::HotkeyResult result = core::hotkey_set(slot, text);
  *backend.hotkey_result.lock() = common::HotkeyOutcome{result.ok, result.message};
}

// The main session is ended on the calling thread, and only then is the path published, so whoever
// sees the path knows that step is over. The other sessions are left to a thread, whose closure
// owns copies of all it uses because it can outlast this call.
void end_own_presentmon_sessions(const std::string& presentmon, const base::Json& config,
                                 const BackendStartHooks& hooks) {
  if (!hooks.stop_presentmon_session) return;
  hooks.stop_presentmon_session(presentmon, std::string(frames::kOwnSessionName));
  presentmon_slot().publish(std::make_shared<std::string>(presentmon));
  if (!hooks.start_thread) return;
  hooks.start_thread("sesiones", [stop = hooks.stop_presentmon_session, list = hooks.list_trace_sessions,
                                  games = common::games_table(config), presentmon] {
    const std::vector<std::string> running = list ? list() : std::vector<std::string>{};
    for (const std::string& session : leftover_own_sessions(games, running))
      frames::end_leftover_session(stop, presentmon, session);
  });
}

}  // namespace

// Accepts the own name in any ASCII case, alone or followed by an underscore. If the own name were
// "Abc", then "abc" and "ABC_2" would match but "Abc2" would not. The length test comes first, so
// the character after the name is read only when there is one.
bool is_own_presentmon_session(std::string_view name) {
  const std::string_view own = frames::kOwnSessionName;
  if (name.size() < own.size() || !base::ascii_iequals(name.substr(0, own.size()), own)) return false;
  return name.size() == own.size() || name[own.size()] == '_';
}

// Gathers the older names, then those of the configured games, then matching sessions that are
// running, without duplicates. The main session is skipped among the running ones, since it has
// been ended separately before.
std::vector<std::string> leftover_own_sessions(const base::Json& games,
                                               const std::vector<std::string>& running) {
  std::vector<std::string> sessions;
  for (const std::string_view session : kOlderSessions) add_once(sessions, std::string(session));
  for (std::string& session : frames::served_game_sessions(games)) add_once(sessions, std::move(session));
  for (const std::string& session : running) {
    if (is_own_presentmon_session(session) && !base::ascii_iequals(session, frames::kOwnSessionName))
      add_once(sessions, session);
  }
  return sessions;
}

std::int64_t configured_captures_max_mb(const base::Json& config) {
  return base::json_int(base::json_member(config, "captures_max_mb"))
      .value_or(recorder::kDefaultCapturesMaxMb);
}

bool configured_record_beep(const base::Json& config) {
  return base::json_bool(base::json_member(config, "record_beep")).value_or(true);
}

// Only "start" gets the rising pair; any other event gets the falling one.
std::vector<frames::Tone> recorder_event_tones(std::string_view event) {
  if (event == "start") return {{1320, 90}, {1760, 90}};
  return {{1320, 90}, {880, 160}};
}

// Spaces and case do not matter, so " F11 " counts as well. A truthy hk_f11_ok in the preferences
// keeps the key on F11.
bool must_move_from_f11(std::string_view hotkey, const base::Json& preferences) {
  if (!base::ascii_iequals(base::trim_white_space(hotkey), "f11")) return false;
  const base::Json* chosen = base::json_member(preferences, "hk_f11_ok");
  return !(chosen && base::json_truthy(*chosen));
}

std::optional<std::string> started_presentmon_path() {
  const auto path = presentmon_slot().get();
  if (!path) return std::nullopt;
  return *path;
}

// The engine must come last because it takes over the start data by move, and the steps before it
// still read the folder, hub, sensors and PresentMon path from there.
void backend_start(common::Backend& backend, engine::EngineStart start, const BackendStartHooks& hooks) {
  const base::Json config = backend.config.snapshot();
  start_recorder(backend, start, config, hooks);
  start_match_store(backend, start.data_dir, start.hub);
  seed_last_record_request(backend);
  register_record_hotkey(backend, config);
  if (start.presentmon_path) end_own_presentmon_sessions(*start.presentmon_path, config, hooks);
  if (hooks.start_thermal_zone_poller) hooks.start_thermal_zone_poller(start.sensors.thermal_zone);
  if (hooks.start_network) hooks.start_network(config, start.data_dir);
  if (hooks.start_engine) hooks.start_engine(std::move(start));
}

}  // namespace vq::app
