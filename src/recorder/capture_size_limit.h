// Keeping the capture folder within its size limit.
#pragma once

#include <cstddef>
#include <string_view>

#include "recorder/recorder.h"

namespace vq::recorder {

// Deletes the oldest captures while the folder is above `captures_max_mb`, never the capture just
// saved and never below kMinCapturesKept files; a file that cannot be deleted is passed over. Each
// deleted capture leaves the index. The number deleted.
std::size_t enforce_capture_limit(Recorder& recorder, std::string_view saved_id);

}  // namespace vq::recorder
