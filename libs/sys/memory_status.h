// The machine's physical memory as the memory manager counts it.
#pragma once

#include <cstdint>
#include <optional>

namespace vq::sys {

struct PhysicalMemory {
  std::uint64_t total = 0;      // bytes
  std::uint64_t available = 0;  // bytes
};

// Nothing when the system does not answer.
std::optional<PhysicalMemory> physical_memory();

}  // namespace vq::sys
