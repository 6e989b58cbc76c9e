// CPU sets: the processor's efficiency classes as the scheduler sees them, and placing a process on
// chosen sets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vq::sys {

struct CpuSet {
  std::uint32_t id = 0;
  std::uint8_t efficiency_class = 0;
};

// The CPU-set records of a GetSystemCpuSetInformation buffer, stepping by each record's size.
std::vector<CpuSet> parse_cpu_sets(const unsigned char* data, std::size_t length);

// The ids of the lowest efficiency class, in record order, when there is more than one class;
// empty otherwise.
std::vector<std::uint32_t> lowest_efficiency_sets(std::span<const CpuSet> sets);

// The efficiency cores' sets of this machine, read once; empty on a machine of one class and when
// the query fails.
const std::vector<std::uint32_t>& efficiency_cpu_sets();

// Makes the sets the process's default; false when it does not open or the call fails.
bool set_process_cpu_sets(std::uint32_t pid, std::span<const std::uint32_t> sets);

}  // namespace vq::sys
