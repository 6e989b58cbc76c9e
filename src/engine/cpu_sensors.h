// The processor block of a sensor reading: use from the counters or from the per-processor times,
// the per-core list, the clock and the temperature with where it came from.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"

namespace vq::engine {

// One logical processor's times, 100 ns units; `total` includes the idle time.
struct ProcessorTimes {
  std::uint64_t idle = 0;
  std::uint64_t total = 0;
};

// The entries of a SystemProcessorPerformanceInformation buffer.
std::vector<ProcessorTimes> parse_processor_times(const unsigned char* data, std::size_t length);

// Each processor's use since the previous times, percent with one decimal; all zeros when the
// number of processors differs (the first sample included).
std::vector<double> per_core_use(const std::vector<ProcessorTimes>& previous,
                                 const std::vector<ProcessorTimes>& current);

// The counters read in this call, by label ("util", "perf").
using CpuCounterValues = std::map<std::string, double>;

// What the `cpu` object is made of.
struct CpuBlockInputs {
  std::string name;
  const CpuCounterValues* counters = nullptr;
  std::vector<double> core_use;  // empty when not sampled
  bool per_core_wanted = false;
  const base::Json* hw_monitor = nullptr;  // the hardware-monitor cache, when it holds data
  std::optional<double> nominal_mhz;
  std::optional<double> acpi_temp;  // °C
};

// Text of `temp_src` for each source.
inline constexpr std::string_view kTempFromMonitor = "LibreHardwareMonitor";
inline constexpr std::string_view kTempFromAcpi = "ACPI (aproximado)";
inline constexpr std::string_view kTempMissing = "Sin sensor: abre LibreHardwareMonitor";

// {name, util, per_core, [clock], temp, temp_src, [power]}.
base::Json cpu_block(const CpuBlockInputs& inputs);

}  // namespace vq::engine
