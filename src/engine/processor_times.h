// The share of processor time spent in deferred procedure calls and interrupts: the time drivers
// take from the game, from the kernel's per-processor times between two full ticks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace vq::engine {

// Sums over all logical processors, in 100 ns units.
struct ProcessorTimeSums {
  std::uint64_t dpc = 0;
  std::uint64_t interrupt = 0;
  std::uint64_t total = 0;  // kernel plus user time
};

// The sums of a processor-performance information buffer (48 bytes per processor); nothing when it
// holds no processor.
std::optional<ProcessorTimeSums> sum_processor_times(const unsigned char* data, std::size_t length);

// The kernel's current sums; nothing when they cannot be read.
std::optional<ProcessorTimeSums> read_processor_times();

// The DPC and interrupt share since `previous`, in % (at most 100), and `previous` becomes
// `current`. Nothing on the first reading or when the total did not grow.
std::optional<double> dpc_share(ProcessorTimeSums& previous, const ProcessorTimeSums& current);

}  // namespace vq::engine
