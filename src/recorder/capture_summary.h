// The short form of a capture: its index entry and its row in the capture list.
#pragma once

#include "base/json.h"

namespace vq::recorder {

// The summary of a loaded capture file object: id, name, date, duration, the main FPS figures,
// frame and event counts, and, when the capture knows its display, the `cal` block that compares
// it with other machines. Reads nothing but the object.
base::Json capture_summary(const base::Json& capture);

}  // namespace vq::recorder
