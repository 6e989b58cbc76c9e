// Finding and reading one stored capture by its id.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "base/json.h"
#include "recorder/recorder.h"

namespace vq::recorder {

// The file of a capture id (made safe first): the one the folder holds, else where its compressed
// file would be.
std::filesystem::path find_capture_file(const Recorder& recorder, std::string_view id);

// The capture of an id with current statistics; nothing when no readable capture has that id.
std::optional<base::Json> load_capture(Recorder& recorder, std::string_view id);

}  // namespace vq::recorder
