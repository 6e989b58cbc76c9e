// What reaches the recording while it runs, and its end by the user.
#pragma once

#include <string_view>

#include "base/json.h"
#include "frames/frame_record.h"
#include "recorder/recorder.h"

namespace vq::recorder {

// Appends one frame to the running recording; nothing while none runs or before its start.
void record_frame(Recorder& recorder, const frames::FrameRecord& frame);

// Appends an event {t, level, text} to the running recording; nothing before its start.
void record_event(Recorder& recorder, std::string_view level, std::string_view text);

// {recording: false, last} when idle; else {recording, waiting, elapsed, duration, frames, name, last}.
base::Json recorder_status(Recorder& recorder);

// Whether a recording is held, scheduled or running.
bool is_recording(Recorder& recorder);

// The reply's message of a stop that kept nothing.
inline constexpr std::string_view kRecordingCancelled = "Grabación cancelada: no se guardó nada.";

// What the player's stop asks: keep what was recorded, or cancel ("Cancelar" in the countdown).
enum class StopChoice { keep, cancel };

// The user's stop: saves the recording held, or says there is none. A recording stopped before its
// start, or cancelled, is dropped unsaved, and the reply says so: the countdown's "Cancelar" keeps
// nothing also when its request arrives just after the recording began.
base::Json handle_record_stop(Recorder& recorder, StopChoice choice = StopChoice::keep);

}  // namespace vq::recorder
