// What a monitor declares in its EDID: its name, its vertical refresh range, HDR static metadata,
// the AMD FreeSync range and the HDMI Forum block. Read from the bytes alone; any length is safe.
#pragma once

#include <cstdint>
#include <span>

#include "base/json.h"

namespace vq::hardware {

// An object with, in the order the walk first finds them, any of: `vmin`, `vmax` (Hz), `name`,
// `hdr` (true), `freesync` ([min Hz, max Hz]), `hdmi_vrr` (true). Empty for fewer than 128 bytes.
base::Json edid_summary(std::span<const std::uint8_t> edid);

}  // namespace vq::hardware
