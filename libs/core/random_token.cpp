#include "core/random_token.h"

#include <windows.h>
// ntsecapi.h needs the types of windows.h.
#include <ntsecapi.h>

namespace vq::core {

std::vector<std::uint8_t> random_bytes(std::size_t count) {
  std::vector<std::uint8_t> bytes(count);
  if (count > 0) {
    // The system's generator through advapi32, which is loaded anyway: bcrypt would bring its
    // cryptography libraries, resident for the rest of the run, for sixteen bytes at start.
    RtlGenRandom(bytes.data(), static_cast<ULONG>(count));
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
