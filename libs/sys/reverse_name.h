// The name a dotted IPv4 address resolves back to.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vq::sys {

// Nothing when the address has no name or is not a dotted IPv4 address.
std::optional<std::string> reverse_name(std::string_view dotted);

}  // namespace vq::sys
