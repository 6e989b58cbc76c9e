// Bytes from outside read as UTF-8 text.
#pragma once

#include <string>
#include <string_view>

namespace vq::app {

// Every invalid UTF-8 sequence (each maximal invalid part, as decoders do) becomes U+FFFD.
std::string replace_invalid_utf8(std::string_view bytes);

}  // namespace vq::app
