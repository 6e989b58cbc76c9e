#include "sys/processor_info.h"

#include <windows.h>

#include <algorithm>

namespace vq::sys {

std::optional<std::vector<std::uint8_t>> read_processor_info() {
  DWORD size = 0;
  GetLogicalProcessorInformationEx(RelationAll, nullptr, &size);
  if (size == 0) return std::nullopt;
  std::vector<std::uint8_t> buffer(size, 0);
  DWORD returned = size;
  // One try: a topology that grew between the calls is not asked for again.
  if (!GetLogicalProcessorInformationEx(
          RelationAll, reinterpret_cast<PSYSTEM_LOGICAL_PROCESSOR_INFORMATION_EX>(buffer.data()), &returned))
    return std::nullopt;
  buffer.resize(std::min<std::size_t>(returned, buffer.size()));
  return buffer;
}

}  // namespace vq::sys
