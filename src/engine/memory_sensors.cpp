/*
 * Turns a physical-memory reading into the JSON memory block, and gives the footprint run its
 * per-process byte count and its check that a pid is still listed.
 */
#include "engine/memory_sensors.h"

#include "base/rounding.h"

namespace vq::engine {

std::uint64_t process_memory_bytes(const core::ProcInfo& process) {
  return process.private_bytes != 0 ? process.private_bytes : process.working_set;
}

base::Json ram_block(const std::optional<sys::PhysicalMemory>& memory,
                     std::optional<std::uint64_t> game_bytes) {
  std::uint64_t total = 0;
  std::uint64_t used = 0;
  if (memory) {
    total = memory->total;
    // The subtraction is unsigned and would wrap if `available` exceeded `total`, so that case
    // counts as 0.
    used = memory->total > memory->available ? memory->total - memory->available : 0;
  }
  // Scaling by 10 around the rounding keeps one decimal: 12.34 becomes 123.4, then 123, then 12.3.
  // A zero total skips the division.
  const double pct =
      total == 0
          ? 0.0
          : base::round_half_away(static_cast<double>(used) * 100.0 / static_cast<double>(total) * 10.0) /
                10.0;
  base::Json ram = base::Json::object();
  ram["used"] = used;
  ram["total"] = total;
  ram["pct"] = pct;
  if (game_bytes) ram["game"] = *game_bytes;
  return ram;
}

// The pointer aims into the caller's list and is valid only as long as that storage.
const core::ProcInfo* find_process(std::span<const core::ProcInfo> list, std::uint32_t pid) {
  for (const core::ProcInfo& process : list) {
    if (process.pid == pid) return &process;
  }
  return nullptr;
}

}  // namespace vq::engine
