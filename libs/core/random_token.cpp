#include "core/random_token.h"

#include <windows.h>
// bcrypt.h needs the types of windows.h.
#include <bcrypt.h>

namespace vq::core {

std::vector<std::uint8_t> random_bytes(std::size_t count) {
  std::vector<std::uint8_t> bytes(count);
  if (count > 0) {
    BCryptGenRandom(nullptr, bytes.data(), static_cast<ULONG>(count), BCRYPT_USE_SYSTEM_PREFERRED_RNG);
  }
  return bytes;
}

std::string session_token() {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string token;
  token.reserve(32);
  for (const std::uint8_t byte : random_bytes(16)) {
    token += kDigits[byte >> 4];
    token += kDigits[byte & 0x0F];
  }
  return token;
}

}  // namespace vq::core
