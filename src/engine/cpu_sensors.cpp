/*
 * Builds the CPU part of the statistics from several sources, each of which may be absent. Raw
 * processor time tables are parsed into idle and total counts, two successive readings give a
 * percentage per core, and the final block merges these with performance counters, hardware
 * monitor and ACPI values. Load, clock and temperature each have their own order of preferred
 * sources. No state is kept here, so the caller has to hold on to the previous reading.
 */
#include "engine/cpu_sensors.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "base/json_lookup.h"
#include "base/rounding.h"

namespace vq::engine {
namespace {

// SYSTEM_PROCESSOR_PERFORMANCE_INFORMATION: IdleTime @0, KernelTime @8 (idle included), UserTime @16.
constexpr std::size_t kProcessorEntrySize = 48;
constexpr double kFullUse = 100.0;

// Copying the bytes avoids a misaligned read, since a plain byte buffer need not be aligned for
// 64-bit values.
std::int64_t read_i64(const unsigned char* p) {
  std::int64_t value = 0;
  std::memcpy(&value, p, sizeof value);
  return value;
}

// Casting a negative count directly would turn -1 into a huge unsigned number.
std::uint64_t at_least_zero(std::int64_t value) { return value < 1 ? 0 : static_cast<std::uint64_t>(value); }

// For example 12.34 becomes 123.4, rounds to 123 and gives 12.3.
double one_decimal(double value) { return base::round_half_away(value * 10.0) / 10.0; }

// The counter is preferred and capped at 100. Otherwise the result is the plain mean of the cores,
// so 20, 40, 60 and 80 give 50; an empty list gives no value instead of dividing by zero.
std::optional<double> cpu_util(const CpuBlockInputs& inputs) {
  if (inputs.counters != nullptr) {
    if (const auto it = inputs.counters->find("util"); it != inputs.counters->end()) {
      return std::min(it->second, kFullUse);
    }
  }
  if (inputs.core_use.empty()) return std::nullopt;
  return std::accumulate(inputs.core_use.begin(), inputs.core_use.end(), 0.0) /
         static_cast<double>(inputs.core_use.size());
}

// The fastest core as the monitor saw it, else the nominal clock scaled by the performance counter.
std::optional<double> cpu_clock(const CpuBlockInputs& inputs) {
  if (inputs.hw_monitor != nullptr) {
    std::optional<double> fastest;
    for (const base::Json& clock : base::json_get_array(*inputs.hw_monitor, "core_clocks")) {
      // Entries that are not numbers are skipped; if none is left, the estimate from the counter
      // below is used.
      if (!clock.is_number()) continue;
      const double mhz = clock.get<double>();
      if (!fastest || mhz > *fastest) fastest = mhz;
    }
    if (fastest) return fastest;
  }
  if (inputs.counters != nullptr && !inputs.counters->empty() && inputs.nominal_mhz) {
    if (const auto it = inputs.counters->find("perf"); it != inputs.counters->end()) {
      // The counter is a percentage of the nominal clock: 3600 MHz at 125 gives 4500 MHz.
      return *inputs.nominal_mhz * it->second / 100.0;
    }
  }
  return std::nullopt;
}

}  // namespace

std::vector<ProcessorTimes> parse_processor_times(const unsigned char* data, std::size_t length) {
  std::vector<ProcessorTimes> times;
  // An incomplete entry at the end is never read: 100 bytes yield two entries, and the last 4 are
  // ignored.
  for (std::size_t at = 0; at + kProcessorEntrySize <= length; at += kProcessorEntrySize) {
    const std::int64_t idle = read_i64(data + at);
    const std::int64_t kernel = read_i64(data + at + 8);
    const std::int64_t user = read_i64(data + at + 16);
    // Kernel time already contains idle time, so kernel plus user is the whole time; adding idle
    // again would count it twice.
    times.push_back({at_least_zero(idle), at_least_zero(kernel + user)});
  }
  return times;
}

std::vector<double> per_core_use(const std::vector<ProcessorTimes>& previous,
                                 const std::vector<ProcessorTimes>& current) {
  std::vector<double> use(current.size(), 0.0);
  // With a different number of cores, as when there is no previous reading yet, the entries cannot
  // be paired and every core reports 0.
  if (previous.size() != current.size()) return use;
  for (std::size_t i = 0; i < current.size(); ++i) {
    // A total that did not grow leaves the core at 0. This also keeps the unsigned subtraction
    // below from wrapping and the division from hitting zero.
    if (previous[i].total >= current[i].total) continue;
    const double idle =
        current[i].idle > previous[i].idle ? static_cast<double>(current[i].idle - previous[i].idle) : 0.0;
    const double total = static_cast<double>(current[i].total - previous[i].total);
    // If idle grew by 75 while the total grew by 100, the use is 25.0. The clamp catches idle
    // growing more than the total, which would give a negative use.
    use[i] = one_decimal(std::clamp((1.0 - idle / total) * 100.0, 0.0, kFullUse));
  }
  return use;
}

base::Json cpu_block(const CpuBlockInputs& inputs) {
  base::Json cpu = base::Json::object();
  cpu["name"] = inputs.name;
  const std::optional<double> util = cpu_util(inputs);
  cpu["util"] = util ? base::json_number(*util) : base::Json();
  if (inputs.per_core_wanted) {
    base::Json list = base::Json::array();
    for (const double use : inputs.core_use) list.push_back(base::json_number(use));
    cpu["per_core"] = std::move(list);
  } else {
    cpu["per_core"] = nullptr;
  }
  // An unknown clock leaves the key out altogether, whereas an unknown load is written as null.
  if (const std::optional<double> clock = cpu_clock(inputs)) cpu["clock"] = base::json_number(*clock);

  const base::Json* monitor_temp =
      inputs.hw_monitor != nullptr ? base::json_member(*inputs.hw_monitor, "cpu_temp") : nullptr;
  // A monitor temperature that is not a number falls through to ACPI. The power key is written
  // only in this branch, as null when the monitor lacks it.
  if (monitor_temp != nullptr && monitor_temp->is_number()) {
    cpu["temp"] = *monitor_temp;
    cpu["temp_src"] = kTempFromMonitor;
    const base::Json* power = base::json_member(*inputs.hw_monitor, "cpu_power");
    cpu["power"] = power != nullptr ? *power : base::Json();
  } else if (inputs.acpi_temp) {
    cpu["temp"] = base::json_number(*inputs.acpi_temp);
    cpu["temp_src"] = kTempFromAcpi;
  } else {
    cpu["temp"] = nullptr;
    cpu["temp_src"] = kTempMissing;
  }
  return cpu;
}

}  // namespace vq::engine
