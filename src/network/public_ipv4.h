// Public IPv4 addresses, told from the home network, the provider's shared space and the reserved ranges.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vq::network {

// The four octets of a dotted IPv4 text of at most 15 characters, first octet in the high byte.
std::optional<std::uint32_t> parse_ipv4(std::string_view text);

bool is_public_ipv4(std::string_view text);

}  // namespace vq::network
