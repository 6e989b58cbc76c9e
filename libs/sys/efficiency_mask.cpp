#include "sys/efficiency_mask.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace vq::sys {
namespace {

// SYSTEM_CPU_SET_INFORMATION, which MinGW's headers lack.
constexpr std::size_t kRecordHeader = 8;
constexpr std::size_t kGroupOffset = 12;
constexpr std::size_t kLogicalIndexOffset = 14;
constexpr std::size_t kEfficiencyClassOffset = 18;
constexpr std::uint32_t kCpuSetType = 0;
constexpr unsigned kMaskBits = 64;

using GetSystemCpuSetInformationFn = BOOL(WINAPI*)(void*, ULONG, PULONG, HANDLE, ULONG);

struct Processor {
  std::uint16_t group = 0;
  std::uint8_t index = 0;
  std::uint8_t efficiency_class = 0;
};

template <class T>
T read_at(const unsigned char* p) {
  T value{};
  std::memcpy(&value, p, sizeof value);
  return value;
}

}  // namespace

std::uint64_t parse_efficiency_mask(const unsigned char* data, std::size_t length) {
  std::vector<Processor> processors;
  std::size_t at = 0;
  while (at + kRecordHeader <= length) {
    const auto size = read_at<std::uint32_t>(data + at);
    if (size < kRecordHeader || at + size > length) break;
    if (read_at<std::uint32_t>(data + at + 4) == kCpuSetType && size > kEfficiencyClassOffset) {
      processors.push_back({read_at<std::uint16_t>(data + at + kGroupOffset), data[at + kLogicalIndexOffset],
                            data[at + kEfficiencyClassOffset]});
    }
    at += size;
  }
  if (processors.empty()) return 0;
  const auto [low, high] = std::minmax_element(
      processors.begin(), processors.end(),
      [](const auto& a, const auto& b) { return a.efficiency_class < b.efficiency_class; });
  if (low->efficiency_class == high->efficiency_class) return 0;
  const std::uint8_t lowest = low->efficiency_class;
  std::uint64_t mask = 0;
  for (const auto& processor : processors) {
    if (processor.group == 0 && processor.efficiency_class == lowest && processor.index < kMaskBits)
      mask |= std::uint64_t{1} << processor.index;
  }
  return mask;
}

std::uint64_t efficiency_affinity_mask() {
  static const std::uint64_t mask = [] {
    const auto query = reinterpret_cast<GetSystemCpuSetInformationFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetSystemCpuSetInformation")));
    if (query == nullptr) return std::uint64_t{0};
    ULONG needed = 0;
    query(nullptr, 0, &needed, GetCurrentProcess(), 0);
    if (needed == 0) return std::uint64_t{0};
    std::vector<std::uint64_t> buffer((needed + 7) / 8, 0);
    if (!query(buffer.data(), static_cast<ULONG>(buffer.size() * 8), &needed, GetCurrentProcess(), 0))
      return std::uint64_t{0};
    return parse_efficiency_mask(reinterpret_cast<const unsigned char*>(buffer.data()), needed);
  }();
  return mask;
}

}  // namespace vq::sys
