// Processor use per process from two successive process snapshots, and the number of logical
// processors over all processor groups.
#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>

#include "core/processes.h"

namespace vq::sys {

struct ProcessCpuSample {
  std::int64_t create_time = 0;  // tells a reused process id apart
  std::uint64_t cpu_time = 0;    // 100 ns units
};

// Owned by its caller; starts empty.
struct ProcessCpuSampler {
  std::unordered_map<std::uint32_t, ProcessCpuSample> previous;
  std::uint64_t previous_time = 0;  // 100 ns units of the performance counter; 0 before the first sample
};

using ProcessCpuShares = std::unordered_map<std::uint32_t, double>;

// The share of each process since the previous snapshot, 100 meaning every logical processor
// busy. The first call only records the snapshot.
ProcessCpuShares sample_process_cpu(ProcessCpuSampler& sampler, std::span<const core::ProcInfo> rows);

// The same at a given time (100 ns units) on a machine of `processors` logical processors.
ProcessCpuShares sample_process_cpu_at(ProcessCpuSampler& sampler, std::span<const core::ProcInfo> rows,
                                       std::uint64_t now, std::uint32_t processors);

// A performance-counter reading in 100 ns units, without overflow; 0 when the frequency is below 1.
std::uint64_t counter_to_100ns(std::int64_t counter, std::int64_t frequency);

// At least 1.
std::uint32_t logical_cpu_count();

}  // namespace vq::sys
