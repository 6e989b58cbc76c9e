// The GPU adapters' names keyed by their LUID, in the same text as the adapter keys read from the
// GPU counters' instance names, so the two compare byte for byte.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vq::sys {

// "0x" + high 32 bits + "_0x" + low 32 bits, each as 8 lower-case hexadecimal digits.
std::string luid_text(std::uint64_t luid);

// An `AdapterLuid` value: 4 bytes are a 32-bit value, 8 bytes a 64-bit one; other lengths nothing.
std::optional<std::uint64_t> adapter_luid_of(std::string_view bytes);

// LUID text to description; empty when the DirectX key cannot be opened. A later adapter with the
// same LUID replaces an earlier one.
std::map<std::string, std::string> gpu_adapters_by_luid();

}  // namespace vq::sys
