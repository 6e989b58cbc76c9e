#include "sys/cpu_sets.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "core/unique_handle.h"

namespace vq::sys {
namespace {

// SYSTEM_CPU_SET_INFORMATION, which MinGW's headers lack.
constexpr std::size_t kRecordHeader = 8;  // Size u32 @0, Type u32 @4
constexpr std::size_t kIdOffset = 8;
constexpr std::size_t kEfficiencyClassOffset = 18;
constexpr std::uint32_t kCpuSetType = 0;
constexpr DWORD kProcessSetLimitedInformation = 0x2000;

using GetSystemCpuSetInformationFn = BOOL(WINAPI*)(void*, ULONG, PULONG, HANDLE, ULONG);
using SetProcessDefaultCpuSetsFn = BOOL(WINAPI*)(HANDLE, const ULONG*, ULONG);

template <class Fn>
Fn kernel32_entry(const char* name) {
  return reinterpret_cast<Fn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name)));
}

std::uint32_t read_u32(const unsigned char* p) {
  std::uint32_t value = 0;
  std::memcpy(&value, p, sizeof value);
  return value;
}

std::vector<CpuSet> read_system_cpu_sets() {
  const auto query = kernel32_entry<GetSystemCpuSetInformationFn>("GetSystemCpuSetInformation");
  if (query == nullptr) return {};
  ULONG needed = 0;
  query(nullptr, 0, &needed, GetCurrentProcess(), 0);
  if (needed == 0) return {};
  std::vector<std::uint64_t> buffer((needed + 7) / 8, 0);
  if (!query(buffer.data(), static_cast<ULONG>(buffer.size() * 8), &needed, GetCurrentProcess(), 0))
    return {};
  return parse_cpu_sets(reinterpret_cast<const unsigned char*>(buffer.data()), needed);
}

}  // namespace

std::vector<CpuSet> parse_cpu_sets(const unsigned char* data, std::size_t length) {
  std::vector<CpuSet> sets;
  std::size_t at = 0;
  while (at + kRecordHeader <= length) {
    const std::uint32_t size = read_u32(data + at);
    if (size < kRecordHeader || at + size > length) break;
    if (read_u32(data + at + 4) == kCpuSetType && size > kEfficiencyClassOffset) {
      sets.push_back({read_u32(data + at + kIdOffset), data[at + kEfficiencyClassOffset]});
    }
    at += size;
  }
  return sets;
}

std::vector<std::uint32_t> lowest_efficiency_sets(std::span<const CpuSet> sets) {
  if (sets.empty()) return {};
  const auto [low, high] = std::minmax_element(
      sets.begin(), sets.end(),
      [](const CpuSet& a, const CpuSet& b) { return a.efficiency_class < b.efficiency_class; });
  if (low->efficiency_class == high->efficiency_class) return {};
  std::vector<std::uint32_t> ids;
  for (const CpuSet& set : sets) {
    if (set.efficiency_class == low->efficiency_class) ids.push_back(set.id);
  }
  return ids;
}

const std::vector<std::uint32_t>& efficiency_cpu_sets() {
  static const std::vector<std::uint32_t> sets = [] {
    const std::vector<CpuSet> all = read_system_cpu_sets();
    return lowest_efficiency_sets(all);
  }();
  return sets;
}

bool set_process_cpu_sets(std::uint32_t pid, std::span<const std::uint32_t> sets) {
  const auto set = kernel32_entry<SetProcessDefaultCpuSetsFn>("SetProcessDefaultCpuSets");
  if (set == nullptr) return false;
  const core::UniqueHandle process(OpenProcess(kProcessSetLimitedInformation, FALSE, pid));
  if (!process) return false;
  const std::vector<ULONG> ids(sets.begin(), sets.end());
  return set(process.get(), ids.data(), static_cast<ULONG>(ids.size())) != FALSE;
}

}  // namespace vq::sys
