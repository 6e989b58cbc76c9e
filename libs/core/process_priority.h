// Another process's scheduling while the game runs: its priority class, power throttling, working
// set and CPU affinity, each read or set on its own so that every change can be put back.
#pragma once

#include <cstdint>
#include <optional>

namespace vq::core {

// Windows' priority classes, by their values.
inline constexpr std::uint32_t kPriorityNormal = 0x20;
inline constexpr std::uint32_t kPriorityBelowNormal = 0x4000;

// Nothing when the process does not open or the call fails.
std::optional<std::uint32_t> process_priority_class(std::uint32_t pid);
bool set_process_priority_class(std::uint32_t pid, std::uint32_t priority_class);

// Execution-speed throttling (efficiency mode) on or off; false when the system lacks the call.
bool set_process_power_throttling(std::uint32_t pid, bool on);

// Hands the process's working set back to the system once.
bool trim_process_working_set(std::uint32_t pid);

std::optional<std::uint64_t> process_affinity_mask(std::uint32_t pid);

}  // namespace vq::core
