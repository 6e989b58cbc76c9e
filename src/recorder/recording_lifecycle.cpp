/*
 * Feeds frames and events into the one recording held in the recorder's guarded state, reports on
 * it, and ends it when the user stops it. Frames and events are dropped while no recording is held
 * and during the countdown before its start time. The stop takes the recording out under the lock
 * and hands it to `stop_recording` with that lock released, so frames that arrive during the save
 * find nothing to append to.
 */
#include "recorder/recording_lifecycle.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "recorder/capture_file.h"
#include "recorder/decimals.h"

namespace vq::recorder {
namespace {

using base::Json;

// One display latency is kept for about every this many frames.
constexpr std::size_t kFramesPerLatency = 4;
constexpr int kLatencyDecimals = 2;
constexpr int kEventDecimals = 1;

constexpr std::string_view kNoRecording = "No hay grabación activa.";

float stored(const std::optional<double>& value) {
  return value ? static_cast<float>(*value) : std::numeric_limits<float>::quiet_NaN();
}

// The negated test also turns NaN into the integer 0. An infinite time becomes null, since JSON
// has no infinity.
Json positive_or_zero(double seconds) {
  if (!(seconds > 0)) return 0;
  return std::isfinite(seconds) ? Json(seconds) : Json(nullptr);
}

}  // namespace

void record_frame(Recorder& recorder, const frames::FrameRecord& frame) {
  // The clock is read before the lock, so a wait for the lock does not make the frame look later
  // than it was.
  const double now = recorder.clock();
  auto state = recorder.state.lock();
  if (!state->recording || now < state->recording->start_time) return;
  Recording& r = *state->recording;
  r.ft.push_back(static_cast<float>(frame.ft));
  r.gb.push_back(stored(frame.gb));
  r.cb.push_back(stored(frame.cb));
  r.cw.push_back(stored(frame.cw));
  r.il.push_back(stored(frame.latency));
  // `ft` already counts this frame. With a latency on every frame, values are kept at frames 1, 4,
  // 8, 12: at frame 4, 4 / 4 = 1 >= 1 stored value. After a stretch without latencies, consecutive
  // frames each add one until the count has caught up.
  if (frame.lat && r.ft.size() / kFramesPerLatency >= r.lat.size()) {
    r.lat.push_back(static_cast<float>(round_decimals(*frame.lat, kLatencyDecimals)));
  }
}

void record_event(Recorder& recorder, std::string_view level, std::string_view text) {
  const double now = recorder.clock();
  auto state = recorder.state.lock();
  if (!state->recording) return;
  const double since = now - state->recording->start_time;
  if (!(since >= 0)) return;
  Json event = Json::object();
  event["t"] = std::isfinite(since) ? Json(round_decimals(since, kEventDecimals)) : Json(nullptr);
  event["level"] = std::string(level);
  event["text"] = std::string(text);
  state->recording->events.push_back(std::move(event));
}

Json recorder_status(Recorder& recorder) {
  const auto state = recorder.state.lock();
  const double now = recorder.clock();
  Json status = Json::object();
  if (!state->recording) {
    status["recording"] = false;
    status["last"] = state->last;
    if (state->failed_save) status["failed"] = *state->failed_save;
    return status;
  }
  const Recording& r = *state->recording;
  status["recording"] = true;
  // At most one of `waiting` and `elapsed` is above zero, as they are the same difference with
  // opposite signs.
  status["waiting"] = positive_or_zero(r.start_time - now);
  status["elapsed"] = positive_or_zero(now - r.start_time);
  status["duration"] = r.duration_set;
  status["frames"] = r.ft.size();
  status["name"] = r.name;
  status["last"] = state->last;
  return status;
}

bool is_recording(Recorder& recorder) { return recorder.state.lock()->recording.has_value(); }

Json handle_record_stop(Recorder& recorder, StopChoice choice) {
  const double now = recorder.clock();
  std::optional<Recording> recording;
  {
    auto state = recorder.state.lock();
    recording = std::move(state->recording);
    // Moving from an optional leaves it engaged, so without this reset a moved-from recording
    // would still count as running.
    state->recording.reset();
  }
  Json reply = Json::object();
  if (!recording) {
    reply["ok"] = false;
    reply["msg"] = std::string(kNoRecording);
    return reply;
  }
  // Stopped during its countdown, the recording never took a frame or a sample: a capture of it
  // would be an empty row in the list, so nothing is kept.
  if (choice == StopChoice::cancel || now < recording->start_time) {
    reply["ok"] = true;
    reply["msg"] = std::string(kRecordingCancelled);
    return reply;
  }
  return stop_recording(recorder, std::move(*recording), true);
}

}  // namespace vq::recorder
