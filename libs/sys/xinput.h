// XInput, loaded on first use from the first of xinput1_4, xinput1_3 and xinput9_1_0 that has
// XInputGetState, with the extended capabilities export (ordinal 108) of the same library when it
// has one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vq::sys {

inline constexpr std::uint32_t kXInputSlots = 4;
inline constexpr std::size_t kXInputExtendedCapsBytes = 32;

bool xinput_available();

// The packet number of the slot's state; nothing when no controller is there or XInput is missing.
std::optional<std::uint32_t> xinput_packet(std::uint32_t slot);

// The 32-byte extended capabilities record of the slot (capabilities, vendor id, product id…);
// nothing when the call fails or the library lacks the export.
std::optional<std::string> xinput_extended_caps(std::uint32_t slot);

}  // namespace vq::sys
