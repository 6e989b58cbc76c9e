// Random bytes from the system's cryptographic generator, and the session token made from them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vq::core {

// `count` bytes from the system random source.
std::vector<std::uint8_t> random_bytes(std::size_t count);

// 32 lower-case hexadecimal characters from 16 random bytes; every call gives a new one.
std::string session_token();

}  // namespace vq::core
