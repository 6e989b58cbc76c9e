// The fields carried by the instance names of the GPU counters, such as
// pid_1234_luid_0x00000000_0x0000D1A2_phys_0_eng_3_engtype_VideoDecode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vq::sys {

// The adapter key after "luid_": two "0x" hexadecimal parts joined by "_", lower-cased.
std::optional<std::string> instance_luid(std::string_view name);

// The letters and digits after "engtype_", lower-cased: "3d", "videodecode", "graphics".
std::optional<std::string> instance_engine_type(std::string_view name);

// The digits right after the first `prefix` ("pid_", "phys_", "_eng_"); nothing past 32 bits.
std::optional<std::uint32_t> instance_number(std::string_view name, std::string_view prefix);

}  // namespace vq::sys
