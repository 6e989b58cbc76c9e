// CRC-32 of RFC 1952 and ZIP: the reflected polynomial 0xEDB88320, initial value all ones, final
// inversion. One implementation serves the gzip writer and reader and the update package reader.
#pragma once

#include <cstdint>
#include <string_view>

namespace vq::base {

// The CRC-32 of `bytes`; the empty input gives 0. To run over several pieces, pass the result of
// the earlier pieces as `crc`: crc32_update(b, crc32_update(a)) == crc32_update(a + b).
std::uint32_t crc32_update(std::string_view bytes, std::uint32_t crc = 0);

}  // namespace vq::base
