/*
 * Turns the kernel's raw per-processor records into one set of sums, and two such sums into a
 * percentage. The caller keeps the earlier sums between calls and passes them to dpc_share, which
 * replaces them with the newer ones. The times are running counters, so a single reading says
 * nothing about current load; only the growth between two does.
 */
#include "engine/processor_times.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "core/processes.h"

namespace vq::engine {
namespace {

constexpr std::uint32_t kProcessorPerformanceClass = 8;
constexpr std::size_t kRecordSize = 48;
constexpr std::size_t kBufferSize = 256 * kRecordSize;  // room for 256 processors
constexpr std::size_t kKernelOffset = 8;
constexpr std::size_t kUserOffset = 16;
constexpr std::size_t kDpcOffset = 24;
constexpr std::size_t kInterruptOffset = 32;
constexpr double kMaxSharePct = 100;

// A per-processor time; a value below 1 counts as 0.
std::uint64_t time_at(const unsigned char* record, std::size_t offset) {
  std::int64_t value = 0;
  // Copied bytewise because the buffer is plain bytes, which need not be aligned for a 64-bit
  // read.
  std::memcpy(&value, record + offset, sizeof value);
  return value < 1 ? 0 : static_cast<std::uint64_t>(value);
}

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
  // The room left is compared before adding, since an unsigned sum would wrap round to a small
  // number.
  return b > std::numeric_limits<std::uint64_t>::max() - a ? std::numeric_limits<std::uint64_t>::max()
                                                           : a + b;
}

std::uint64_t growth(std::uint64_t before, std::uint64_t after) {
  // A counter that went back counts as no growth; the unsigned subtraction would otherwise give a
  // huge value.
  return after > before ? after - before : 0;
}

}  // namespace

std::optional<ProcessorTimeSums> sum_processor_times(const unsigned char* data, std::size_t length) {
  // The division drops an incomplete record at the end, so 100 bytes hold two processors and no
  // read passes the length.
  const std::size_t processors = length / kRecordSize;
  if (!data || processors == 0) return std::nullopt;
  ProcessorTimeSums sums;
  for (std::size_t i = 0; i < processors; ++i) {
    const unsigned char* record = data + i * kRecordSize;
    sums.dpc = saturating_add(sums.dpc, time_at(record, kDpcOffset));
    sums.interrupt = saturating_add(sums.interrupt, time_at(record, kInterruptOffset));
    // Windows counts idle time within kernel time here, so kernel plus user is the whole elapsed
    // time, not just the busy part.
    sums.total = saturating_add(sums.total,
                                saturating_add(time_at(record, kKernelOffset), time_at(record, kUserOffset)));
  }
  return sums;
}

std::optional<ProcessorTimeSums> read_processor_times() {
  const std::optional<core::SystemInformation> info =
      core::query_system_information(kProcessorPerformanceClass, kBufferSize);
  if (!info) return std::nullopt;
  return sum_processor_times(info->data(), info->length);
}

std::optional<double> dpc_share(ProcessorTimeSums& previous, const ProcessorTimeSums& current) {
  std::optional<double> share;
  // A zero total marks sums never filled. If DPC time grows by 300, interrupt time by 200 and the
  // total by 10000, the share is 5 %.
  if (previous.total != 0 && previous.total < current.total) {
    const double busy = static_cast<double>(growth(previous.dpc, current.dpc)) +
                        static_cast<double>(growth(previous.interrupt, current.interrupt));
    share = std::min(kMaxSharePct, busy / static_cast<double>(current.total - previous.total) * kMaxSharePct);
  }
  previous = current;
  return share;
}

}  // namespace vq::engine
