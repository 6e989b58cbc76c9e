// Opening the NVIDIA driver-settings session on the application profile of the game being played.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "sys/nvapi_session.h"

namespace vq::driver {

// The executables whose application profile a session looks for: before the engine has named a game
// only the main game; when it named none, the three games in order; else the game it named.
std::vector<std::string> driver_profile_candidates(const std::optional<std::string>& published);

// A session on the application profile of the published game.
base::Result<sys::DriverSession> open_driver_session();

}  // namespace vq::driver
