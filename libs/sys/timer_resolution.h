// The system timer resolution through NtSetTimerResolution, looked up at run time.
#pragma once

#include <cstdint>

namespace vq::sys {

// Asks for (`set`) or gives back a resolution in 100 ns units; false when the call is missing or refused.
bool set_timer_resolution(std::uint32_t units_100ns, bool set);

}  // namespace vq::sys
