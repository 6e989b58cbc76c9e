// The running averages that tell a sudden change from the usual: each process's CPU use and the
// graphics and processor clocks, updated once per full tick.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>

#include "base/json.h"

namespace vq::engine {

inline constexpr double kCpuAverageWeight = 0.1;
inline constexpr double kClockAverageWeight = 0.05;

// Follows the tick's readings (pid → percent): a process without a reading is forgotten, a new one
// starts at its reading, the others move a tenth of the way towards it.
void update_cpu_averages(std::unordered_map<std::uint32_t, double>& averages,
                         const std::unordered_map<std::uint32_t, double>& readings);

// Moves the average a twentieth of the way towards a clock above 0 (or starts it there); a clock
// that is missing, not a number, zero or negative leaves it as it is.
void update_clock_average(std::optional<double>& average, const base::Json* clock);

}  // namespace vq::engine
