// The session's pointer settings and synthetic key presses.
#pragma once

#include <cstdint>

namespace vq::core {

// Hands "no acceleration, thresholds 0" to the running session (the registry is not written).
void apply_pointer_acceleration_off();

// One key-down or key-up event of a virtual-key code, scan code 0.
void send_key_event(std::uint8_t virtual_key, bool down);

}  // namespace vq::core
