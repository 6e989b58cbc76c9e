// The executable whose NVIDIA application profile the next driver-settings session opens. The engine
// sets it when a game starts and puts the main game back when the game ends.
#pragma once

#include <optional>
#include <string>

namespace vq::common {

// Stores the executable and marks it changed; returns whether it was already marked changed.
bool set_driver_profile_exe(std::string exe);

// The stored executable while it is marked changed; without one a session looks for the built-in
// executable names.
std::optional<std::string> driver_profile_exe();

}  // namespace vq::common
