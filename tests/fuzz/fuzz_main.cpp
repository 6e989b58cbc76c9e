// The libFuzzer entry of a program built from one target.
#include <cstddef>
#include <cstdint>

#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const vq::fuzz::FuzzTarget& target : vq::fuzz::fuzz_targets()) target.body(bytes);
  return 0;
}
