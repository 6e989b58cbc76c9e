// The text of a Windows error code, in the one shape every failure of this folder uses.
#pragma once

#include <cstdint>
#include <string>

namespace vq::core {

// The system's message for the code, its trailing line break removed, then " (os error N)".
std::string system_error_text(std::uint32_t code);

// The same for the calling thread's last error.
std::string last_error_text();

}  // namespace vq::core
