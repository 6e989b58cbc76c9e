// The work area of the monitor the user is looking at when a given process is in front.
#pragma once

#include <cstdint>
#include <optional>

#include "core/layered_window_surface.h"

namespace vq::core {

// The work area of the monitor of the foreground window when that window belongs to `pid`;
// nothing when another process is in front or the monitor cannot be read.
std::optional<ScreenRect> foreground_work_area_of(std::uint32_t pid);

}  // namespace vq::core
