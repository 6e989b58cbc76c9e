// Bytes as lower-case hexadecimal text, two digits a byte, the form the tweak state keeps them in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vq::tweaks {

std::string hex_text(const std::vector<std::uint8_t>& bytes);

// Two characters at a time; a pair that is not hexadecimal is skipped, a last odd character ignored.
std::vector<std::uint8_t> hex_bytes(std::string_view text);

}  // namespace vq::tweaks
