// The memory block of a sensor reading, and the process look-ups it needs.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "base/json.h"
#include "core/processes.h"
#include "sys/memory_status.h"

namespace vq::engine {

// A process's memory as the program counts it: private bytes, or the working set when those are 0.
std::uint64_t process_memory_bytes(const core::ProcInfo& process);

// {used, total, pct}, then `game` when the game's memory is known; zeros without a reading.
base::Json ram_block(const std::optional<sys::PhysicalMemory>& memory,
                     std::optional<std::uint64_t> game_bytes);

// The first row of the list with the pid.
const core::ProcInfo* find_process(std::span<const core::ProcInfo> list, std::uint32_t pid);

}  // namespace vq::engine
