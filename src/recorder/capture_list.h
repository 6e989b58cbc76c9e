// The saved captures as the pages read them: the list of summaries, and one capture as CSV.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "recorder/recorder.h"

namespace vq::recorder {

// The summaries of every readable capture, newest id first. Brings the index in step with the
// folder: entries whose file is gone are dropped, files it lacks (or holds uncompressed) are added.
base::Json list_captures(Recorder& recorder);

// One capture's frames as CSV lines; nothing when no readable capture has that id.
std::optional<std::string> export_capture_csv(Recorder& recorder, std::string_view id);

// The download name of a capture's CSV: the id keeping letters, digits, spaces, "-", "." and "_",
// then ".csv".
std::string csv_download_name(std::string_view id);

}  // namespace vq::recorder
