/*
 * Asks GlobalMemoryStatusEx for the physical totals; dwLength must hold the structure's size
 * beforehand, or the call fails.
 */
#include "sys/memory_status.h"

#include <windows.h>

namespace vq::sys {

std::optional<PhysicalMemory> physical_memory() {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  if (!GlobalMemoryStatusEx(&status)) return std::nullopt;
  return PhysicalMemory{status.ullTotalPhys, status.ullAvailPhys};
}

}  // namespace vq::sys
