// The fuzzer's bytes as the readers take them.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace vq::fuzz {

inline std::span<const std::uint8_t> as_bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Where a stop in the body means a fault the sanitizers do not see: a reader that broke its promise.
[[noreturn]] void broken_promise(const char* what);

}  // namespace vq::fuzz
