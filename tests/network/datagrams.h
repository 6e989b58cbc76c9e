// IPv4 datagrams as the capture socket receives them, built byte by byte.
#pragma once

#include <cstdint>
#include <vector>

#include "network/public_ipv4.h"

namespace vq::network::testing {

// Fills in the version, header length, protocol, addresses and ports; everything else stays zero,
// including lengths and checksums. The defaults give 20 + 8 + 20 = 48 bytes. header_words must be
// 5 to 15: the addresses end at byte 19, and the length field has four bits.
inline std::vector<std::uint8_t> ipv4_datagram(const char* source, std::uint16_t source_port,
                                               const char* destination, std::uint16_t destination_port,
                                               std::size_t payload = 20, std::uint8_t protocol = 17,
                                               std::uint8_t header_words = 5) {
  const std::size_t header = std::size_t{4} * header_words;
  std::vector<std::uint8_t> bytes(header + 8 + payload, 0);
  bytes[0] = static_cast<std::uint8_t>(0x40 | header_words);
  bytes[9] = protocol;
  const auto put_address = [&bytes](std::size_t at, const char* text) {
    // The text must be a valid address, as the result is dereferenced unchecked.
    const std::uint32_t value = *parse_ipv4(text);
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
  };
  put_address(12, source);
  put_address(16, destination);
  // Ports are big-endian too: 30000 is 0x7530, stored as 0x75, 0x30.
  bytes[header] = static_cast<std::uint8_t>(source_port >> 8);
  bytes[header + 1] = static_cast<std::uint8_t>(source_port);
  bytes[header + 2] = static_cast<std::uint8_t>(destination_port >> 8);
  bytes[header + 3] = static_cast<std::uint8_t>(destination_port);
  return bytes;
}

}  // namespace vq::network::testing
