// The launcher the capture's reader starts PresentMon with on Windows.
#pragma once

#include "frames/presentmon_process.h"

namespace vq::frames {

// Starts PresentMon as a streaming child: no window, no input, output piped when asked.
PresentMonLauncher presentmon_launcher();

}  // namespace vq::frames
