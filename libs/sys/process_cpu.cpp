#include "sys/process_cpu.h"

#include <windows.h>

#include <algorithm>

namespace vq::sys {
namespace {

constexpr std::uint64_t kTicksPerSecond = 10'000'000;  // 100 ns units
constexpr double kFullMachine = 100.0;

__extension__ using Wide = unsigned __int128;

std::uint64_t performance_counter_now() {
  LARGE_INTEGER counter{};
  LARGE_INTEGER frequency{};
  QueryPerformanceCounter(&counter);
  QueryPerformanceFrequency(&frequency);
  return counter_to_100ns(counter.QuadPart, frequency.QuadPart);
}

}  // namespace

std::uint64_t counter_to_100ns(std::int64_t counter, std::int64_t frequency) {
  if (frequency < 1 || counter < 0) return 0;
  const Wide scaled = static_cast<Wide>(counter) * kTicksPerSecond;
  return static_cast<std::uint64_t>(scaled / static_cast<Wide>(frequency));
}

std::uint32_t logical_cpu_count() {
  const DWORD active = GetActiveProcessorCount(ALL_PROCESSOR_GROUPS);
  if (active != 0) return active;
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  return std::max<DWORD>(info.dwNumberOfProcessors, 1);
}

ProcessCpuShares sample_process_cpu(ProcessCpuSampler& sampler, std::span<const core::ProcInfo> rows) {
  return sample_process_cpu_at(sampler, rows, performance_counter_now(), logical_cpu_count());
}

ProcessCpuShares sample_process_cpu_at(ProcessCpuSampler& sampler, std::span<const core::ProcInfo> rows,
                                       std::uint64_t now, std::uint32_t processors) {
  const std::uint64_t elapsed = now > sampler.previous_time ? now - sampler.previous_time : 0;
  const double capacity = static_cast<double>(processors) * static_cast<double>(elapsed);
  const bool can_share = capacity > 0 && sampler.previous_time != 0;

  ProcessCpuShares shares;
  std::unordered_map<std::uint32_t, ProcessCpuSample> current;
  current.reserve(rows.size());
  for (const core::ProcInfo& row : rows) {
    if (can_share) {
      const auto before = sampler.previous.find(row.pid);
      if (before != sampler.previous.end() && before->second.create_time == row.create_time) {
        const std::uint64_t used =
            row.cpu_time > before->second.cpu_time ? row.cpu_time - before->second.cpu_time : 0;
        shares[row.pid] = std::min(kFullMachine, static_cast<double>(used) * kFullMachine / capacity);
      }
    }
    current[row.pid] = ProcessCpuSample{row.create_time, row.cpu_time};
  }
  sampler.previous = std::move(current);
  sampler.previous_time = now;
  return shares;
}

}  // namespace vq::sys
