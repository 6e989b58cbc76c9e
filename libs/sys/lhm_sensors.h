// The hardware monitor's JSON sensor tree, walked once into the CPU and GPU readings the sensor
// sampler uses, and the key by which the sampler ranks the GPUs it found.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/json.h"

namespace vq::sys {

// One GPU of the tree.
struct LhmGpu {
  std::string path_key;  // "/gpu-nvidia/0": the first three segments of its sensor paths
  int vendor_code = 0;   // 3 NVIDIA, 2 AMD, 1 Intel
  // `name` first, then util, clock, mem_clock, power, fan, hotspot, temp, vram_used_mb and
  // vram_total_mb in the order they were first met; a reading that is not finite is null.
  base::Json sensors = base::Json::object();
};

// What one walk collects; the caller starts with an empty one.
struct LhmReadings {
  std::string hardware_name;  // the hardware whose sensors are being walked
  std::vector<std::pair<std::string, double>> cpu_temps;
  std::optional<double> cpu_package_power;  // W
  std::vector<double> core_clocks;          // MHz, one per "Core #" clock
  std::vector<LhmGpu> gpus;                 // in order of first appearance
};

void lhm_read(const base::Json& node, LhmReadings& readings);

// A sensor's reading: a number, or the number in a text with a unit in the display's locale
// ("45,5 °C", "1,234.5 MHz"). Nothing for any other value.
std::optional<double> lhm_sensor_value(const base::Json& value);

// How the sampler ranks GPUs: field by field in this order, the greatest wins.
struct LhmGpuKey {
  int vendor_code = 0;
  bool discrete = false;
  std::int64_t vram_total_x10 = 0;
  std::int64_t util_x10 = 0;
  const LhmGpu* gpu = nullptr;
};

LhmGpuKey lhm_gpu_identity(const LhmGpu& gpu);

// Whether `a` ranks below `b` (the reference is not compared).
bool ranks_below(const LhmGpuKey& a, const LhmGpuKey& b);

// Integrated graphics by name: AMD's and Intel's built-in GPUs and the "Vega … Graphics" APUs.
bool is_discrete_gpu_name(std::string_view name);

}  // namespace vq::sys
