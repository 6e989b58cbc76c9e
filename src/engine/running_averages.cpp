/*
 * Keeps exponential running averages in storage owned by the caller, seeding each from its first
 * usable reading.
 */
#include "engine/running_averages.h"

#include <cmath>

#include "base/json_lookup.h"

namespace vq::engine {

void update_cpu_averages(std::unordered_map<std::uint32_t, double>& averages,
                         const std::unordered_map<std::uint32_t, double>& readings) {
  std::erase_if(averages, [&](const auto& entry) { return !readings.contains(entry.first); });
  for (const auto& [pid, reading] : readings) {
    const auto [entry, added] = averages.try_emplace(pid, reading);
    // An average of 20 with a reading of 50 becomes 23.
    if (!added) entry->second += kCpuAverageWeight * (reading - entry->second);
  }
}

void update_clock_average(std::optional<double>& average, const base::Json* clock) {
  const std::optional<double> mhz = base::json_double(clock);
  // Rejected before use, because one NaN would stay in the average for good.
  if (!mhz || !std::isfinite(*mhz) || *mhz <= 0) return;
  average = average ? *average + kClockAverageWeight * (*mhz - *average) : *mhz;
}

}  // namespace vq::engine
