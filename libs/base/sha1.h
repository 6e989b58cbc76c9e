// SHA-1 of FIPS 180-4, for telling configurations apart; not used for any security purpose.
#pragma once

#include <string>
#include <string_view>

namespace vq::base {

// The digest of `bytes` as 40 lower-case hexadecimal digits.
std::string sha1_hex(std::string_view bytes);

}  // namespace vq::base
