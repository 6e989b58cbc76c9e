// The one program log, data/vqcontrol.log: one line per call, "<unix seconds> <text>\n".
#pragma once

#include <string_view>

namespace vq::core {

// Appends one line to the program log, creating the data folder and the log when they are missing.
// Never fails visibly: a line that cannot be written is lost. Safe from any thread.
void log_line(std::string_view text);

}  // namespace vq::core
