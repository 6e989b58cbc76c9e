// The values the NVIDIA driver gives the settings the program reads when no profile holds them.
#pragma once

#include <cstdint>
#include <optional>

namespace vq::sys {

// The driver's default of a setting; nothing for a setting without a known default.
std::optional<std::uint32_t> driver_setting_default(std::uint32_t setting_id);

}  // namespace vq::sys
