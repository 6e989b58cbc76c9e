// Hexadecimal text of signatures and keys, read as Python's bytes.fromhex() reads it.
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

namespace vq::update {

// The bytes of pairs of hexadecimal digits (either case), blanks allowed before each pair; the
// failure names the character position of the first digit that is not one.
base::Result<std::string> hex_decode_update(std::string_view text);

}  // namespace vq::update
