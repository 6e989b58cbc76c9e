/*
 * Starts a recording from a page's request or from the toggle, and words the reply.
 * api_record_start first keeps the request and the preferences, then gathers the context, and only
 * after that takes the lock on the recorder's state to install the recording. A start that is
 * refused has therefore already replaced the kept request and preferences. record_toggle stops a
 * recording that is under way, or else sends the last kept request through the same path.
 */
#include "app/record_start.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/backend_start.h"
#include "app/body_values.h"
#include "app/machine_routes.h"
#include "app/prefs_api.h"
#include "app/session_context.h"
#include "base/json_lookup.h"
#include "base/json_tree.h"
#include "common/cfg_values.h"
#include "gamesettings/dlss_state.h"
#include "overlay/notice_windows.h"
#include "recorder/recorder.h"
#include "recorder/recording_lifecycle.h"

namespace vq::app {
namespace {

constexpr std::string_view kAlreadyRecording = "Ya hay una grabación en curso.";
constexpr std::string_view kScheduled = "Grabación programada.";
constexpr std::string_view kRecording = "Grabando…";
constexpr double kBytesPerGib = 1024.0 * 1024.0 * 1024.0;

// A duration or delay as a number: true is 1, a text is read as a number; nothing otherwise.
std::optional<double> lenient_number(const base::Json& value) {
  if (value.is_boolean()) return value.get<bool>() ? 1.0 : 0.0;
  if (value.is_number()) return value.get<double>();
  if (value.is_string()) return common::parse_cfg_number(value.get_ref<const std::string&>());
  return std::nullopt;
}

// Null stands for no set length. Otherwise the number is held between kMinRecordingSecs and
// kMaxRecordingSecs, and a text that can't be read as a number gives null like a missing one.
base::Json duration_set_of(const base::Json& duration) {
  // A text that reads as 0 is kept as 0.0; the number 0 and false mean no set length.
  if (duration.is_string()) {
    const auto x = common::parse_cfg_number(duration.get_ref<const std::string&>());
    if (!x) return nullptr;
    if (*x == 0) return 0.0;
  }
  const auto x = lenient_number(duration);
  // NaN has to leave here: it compares greater than nothing, and std::max with NaN as its first
  // argument would return it.
  if (!x || *x == 0 || std::isnan(*x)) return nullptr;
  if (*x > kMaxRecordingSecs) return static_cast<std::int64_t>(kMaxRecordingSecs);
  return std::max(*x, kMinRecordingSecs);
}

// Rounds by way of text, so the result is the double nearest to the printed decimal: 11.96 prints
// as "12.0" and comes back as 12.
double one_decimal(double x) {
  const std::string text = fmt::format("{:.1f}", x);
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// Keeps the values as they were sent, before any reading or limiting, and fills in the missing
// keys, so that record_toggle can pass the same object to api_record_start later.
void remember_request(common::Backend& backend, const base::Json& body) {
  base::Json request = base::Json::object();
  request["duration"] = body_has(body, "duration") ? body["duration"] : base::Json(nullptr);
  request["delay"] = body_has(body, "delay") ? body["delay"] : base::Json(0);
  request["name"] = body_has(body, "name") ? body["name"] : base::Json("");
  *backend.last_record_request.lock() = std::move(request);
}

// Stores the length, and the delay if asked, through handle_prefs, which limits and saves them.
// Its reply is dropped, so a failed save doesn't stop the recording.
void remember_preferences(common::Backend& backend, const base::Json& body,
                          const RecordStartOptions& options) {
  const base::Json duration = body_value(body, "duration");
  base::Json prefs = base::Json::object();
  prefs["rec_duration"] = base::json_truthy(duration) ? duration : base::Json(0);
  // record_toggle turns this off because its delay of 0 is forced; storing it would overwrite the
  // delay the player chose.
  if (options.remember_delay) {
    const base::Json delay = body_value(body, "delay");
    prefs["rec_delay"] = delay.is_null() ? base::Json(0) : delay;
  }
  (void)handle_prefs(*backend.live, prefs);
}

base::Json capture_context(common::Backend& backend) {
  // The warm-up, when one is set, runs before cached_sysinfo is read below. If that still has
  // nothing, machine_profile is null and the recording goes on.
  if (const auto warm_up = backend.profile_warm_up.get()) (*warm_up)();
  const base::Json gpu = common::nvml_snapshot(backend);
  // One copy serves both the video memory figure and the lag data, so the two describe the same
  // moment.
  const base::Json snapshot = backend.live->snapshot.snapshot();
  SessionContextInputs inputs;
  inputs.analysis_info = common::cached_info(backend);
  inputs.gpu = gpu;
  inputs.machine_profile = hardware::cached_sysinfo(hardware::sysinfo_state()).value_or(base::Json(nullptr));
  const auto max_hz = live_max_hz(backend);
  inputs.max_hz = max_hz ? base::json_number(*max_hz) : base::Json(nullptr);
  inputs.vram_total_gb = vram_total_gb(gpu, snapshot);
  inputs.game_running = common::is_game_running(*backend.live);
  inputs.game_process = common::game_process_info(*backend.live);
  if (const auto lag_extra = backend.recording_lag_extra.get())
    inputs.lag_extra = (*lag_extra)(snapshot, inputs.analysis_info, max_hz);
  base::Json context = session_context(inputs);
  const auto dlss_letter = gamesettings::dlss_letter_for_recording();
  context["dlss_letter"] = dlss_letter ? base::Json(std::string(1, *dlss_letter)) : base::Json(nullptr);
  // Stamped after the rest has been gathered; the delay of the request is not added here.
  context["start_ts"] = base::json_number(recorder::unix_now());
  return context;
}

// The program in front that the engine measures while no game runs; nothing when there is none.
std::optional<std::string> measured_app(const base::Json& snapshot) {
  const base::Json* app = base::json_member(snapshot, "app");
  // An entry that isn't marked as running counts as no program, even if it has a name.
  if (base::json_bool(base::json_member(app, "running")) != true) return std::nullopt;
  const auto name = base::json_text(base::json_member(app, "name"));
  if (!name || name->empty()) return std::nullopt;
  return std::string(*name);
}

// Puts the recording into the recorder unless one is held; the reply.
base::Json install_recording(recorder::Recorder& recorder, const RecordRequest& request, base::Json context) {
  base::Json reply = base::Json::object();
  // The lock is held from the test to the assignment, so two starts at once can't both find the
  // recorder free and the second replace the first.
  const auto state = recorder.state.lock();
  if (state->recording) {
    reply["ok"] = false;
    reply["msg"] = std::string(kAlreadyRecording);
    return reply;
  }
  recorder::Recording recording;
  recording.name = request.name;
  recording.duration_set = request.duration_set;
  recording.context = base::json_truthy(context) ? std::move(context) : base::Json::object();
  recording.request_time = recorder.clock();
  // Both times come from one reading of the clock: a reading of 100 with a delay of 5 starts at
  // 105, and without a delay the two are equal.
  recording.start_time = recording.request_time + request.delay_secs;
  state->recording = std::move(recording);
  reply["ok"] = true;
  reply["msg"] = std::string(request.delay_secs > 0 ? kScheduled : kRecording);
  return reply;
}

}  // namespace

RecordRequest read_record_request(const base::Json& body) {
  RecordRequest request;
  request.duration_set = duration_set_of(body_value(body, "duration"));
  const base::Json delay = body_value(body, "delay");
  const double delay_secs = lenient_number(delay).value_or(0);
  // std::max would hand a NaN through, so it is tested first. A negative delay becomes 0, as a
  // missing or unreadable one already has.
  request.delay_secs = std::isnan(delay_secs) ? 0 : std::max(delay_secs, 0.0);
  request.name = recorder::capture_name(body_text(body, "name"));
  return request;
}

// The value in the live snapshot wins, and the analysis facts are read only when it has none. The
// result is empty when neither does.
std::optional<double> live_max_hz(common::Backend& backend) {
  const auto snapshot = backend.live->snapshot.lock();
  if (const auto live = base::json_double(base::json_member(*snapshot, "max_hz"))) return live;
  // The snapshot's lock is held while the facts' is taken, the order the engine keeps too.
  const auto facts = backend.live->analysis_facts.lock();
  return base::json_double(base::json_member(*facts, "max_hz"));
}

// Takes the total in bytes from gpu, or from the snapshot's own gpu entry when it is missing
// there, and turns it into GiB: 8589934592 bytes make 8. A total of 0 counts as unknown and gives
// null.
base::Json vram_total_gb(const base::Json& gpu, const base::Json& snapshot) {
  auto total = base::json_double(base::json_member(gpu, "vram_total"));
  if (!total)
    total = base::json_double(base::json_member(base::json_get_object(snapshot, "gpu"), "vram_total"));
  if (!total || *total == 0) return nullptr;
  return base::json_number(one_decimal(*total / kBytesPerGib));
}

base::Json api_record_start(common::Backend& backend, const base::Json& body, RecordStartOptions options) {
  remember_request(backend, body);
  remember_preferences(backend, body, options);
  recorder::Recorder& recorder = common::backend_recorder(backend);
  base::Json context = capture_context(backend);
  const bool running = common::is_game_running(*backend.live);
  const RecordRequest request = read_record_request(body);
  base::Json reply = install_recording(recorder, request, std::move(context));
  // A refused start keeps its message as it is; the suffixes below describe only a recording that
  // was installed.
  if (reply["ok"] != true) return reply;
  const base::Json snapshot = backend.live->snapshot.snapshot();
  // A tick that nobody asked for in full carries no `fps`: then the start's own finding counts.
  const std::optional<bool> presentmon =
      base::json_bool(base::json_member(base::json_member(snapshot, "fps"), "presentmon"));
  const bool no_frames = presentmon ? !*presentmon : !started_presentmon_path();
  // A running game whose frames can be read adds nothing to the message. With no game, the lack of
  // frames is tested first, so a program in front is named only when its frames can be measured.
  if (running && no_frames) {
    reply["msg"] = reply["msg"].get<std::string>() + std::string(kGameWithoutFramesSuffix);
  } else if (!running) {
    const std::optional<std::string> app = measured_app(snapshot);
    const std::string suffix = no_frames ? std::string(kSensorsOnlySuffix)
                               : app     ? fmt::format(fmt::runtime(kAppMeasuredSuffix), *app)
                                         : std::string(kNotRunningSuffix);
    reply["msg"] = reply["msg"].get<std::string>() + suffix;
  }
  return reply;
}

void record_toggle() {
  common::Backend& backend = common::backend();
  recorder::Recorder& recorder = common::backend_recorder(backend);
  if (recorder::is_recording(recorder)) {
    const base::Json reply = recorder::handle_record_stop(recorder);
    // Nobody reads the hotkey's reply, and a recording stopped in its countdown has no stop beep: the
    // player in the game is told on screen that nothing was kept.
    if (base::json_text(base::json_member(reply, "msg")) == recorder::kRecordingCancelled)
      overlay::push_notice(overlay::Notice{"GRABACIÓN CANCELADA", {"No se guardó nada."}});
    return;
  }
  base::Json request = backend.last_record_request.snapshot();
  // If what is kept isn't an object, an empty one takes its place, which reads as no set length.
  if (!request.is_object()) request = base::Json::object();
  // The toggle starts without a countdown, whatever delay was kept. api_record_start keeps this
  // changed request in turn, so the delay in last_record_request becomes 0 as well.
  request["delay"] = 0;
  (void)api_record_start(backend, request, RecordStartOptions{.remember_delay = false});
}

}  // namespace vq::app
