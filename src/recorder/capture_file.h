// Turning a finished recording into a saved capture.
#pragma once

#include <string>
#include <string_view>

#include "base/json.h"
#include "recorder/recorder.h"

namespace vq::recorder {

// The name as part of a file name: letters, digits (any script), "-" and "_" kept, every run of
// other characters made one "_".
std::string file_safe_name(std::string_view name);

// The capture file object of a recording with its id.
base::Json build_capture(const Recording& recording, const std::string& id, bool stopped_manually);

// Saves a recording already taken out of the recorder: writes the capture and its index entry,
// keeps the folder within its size limit and remembers the capture as the last one. The reply
// {ok, msg, id}; when the capture cannot be written, {ok: false, msg}, nothing is deleted, and the
// message stays in the recorder's `failed_save`.
base::Json stop_recording(Recorder& recorder, Recording recording, bool stopped_manually);

}  // namespace vq::recorder
