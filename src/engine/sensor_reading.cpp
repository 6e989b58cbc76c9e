#include "engine/sensor_reading.h"

#include "base/json_lookup.h"
#include "engine/game_object.h"
#include "engine/gpu_sensors.h"
#include "engine/memory_sensors.h"

namespace vq::engine {
namespace {

// Searching the tools folder for the monitor took half a millisecond, on every tick that the monitor
// gave no data; it is searched again only when a folder it looked in changed, which one read of each
// folder tells, so an installation or a removal shows at the next tick.
bool hw_monitor_installed(SensorSamplerState& state, SensorProbes& probes) {
  if (!state.monitor_installed || probes.searched_folders_changed(state.monitor_searched)) {
    state.monitor_installed = probes.hw_monitor_installed(state.monitor_searched);
  }
  return *state.monitor_installed;
}

const base::Json* monitor_data(const SensorSamplerState& state) {
  return state.hw_monitor ? &*state.hw_monitor : nullptr;
}

// The monitor is asked on every second reading while it answers, and on every reading while it
// does not.
void ask_hw_monitor(SensorSamplerState& state, SensorProbes& probes, const SensorRequest& request,
                    std::uint64_t count) {
  if (!request.temp) return;
  if (count % 2 == 1 && state.hw_monitor) return;
  state.hw_monitor = probes.hw_monitor(request.lhm_port);
  probes.publish_hw_monitor_answers(state.hw_monitor.has_value());
}

std::vector<double> sample_core_use(SensorSamplerState& state, SensorProbes& probes) {
  std::optional<std::vector<ProcessorTimes>> times = probes.processor_times();
  if (!times) {
    state.previous_times.clear();
    return {};
  }
  std::vector<double> use = per_core_use(state.previous_times, *times);
  state.previous_times = std::move(*times);
  return use;
}

base::Json gpu_block(SensorProbes& probes, const SensorRequest& request, const base::Json* monitor) {
  if (!request.gpu) return base::Json{{"available", false}};
  const bool nvml_gpu = request.nvml != nullptr && request.nvml->loaded;
  base::Json gpu;
  if (nvml_gpu) {
    gpu = nvml_gpu_block(*request.nvml);
  } else {
    gpu = base::Json{{"available", false}};
    if (request.nvml != nullptr) gpu["error"] = request.nvml->error;
    if (monitor != nullptr) {
      const base::Json& monitor_gpu = base::json_get_object(*monitor, "gpu");
      if (!monitor_gpu.empty()) gpu = hw_monitor_gpu_block(monitor_gpu);
    }
  }
  // Without an NVIDIA card the counters are a source of their own; with one they add only the
  // engine split, so they are read only while the overlay shows it.
  if (!nvml_gpu || request.gpu_engines_shown) {
    if (const std::optional<base::Json> counters = probes.gpu_counters(request.game_adapter_luid)) {
      merge_gpu_counters(gpu, *counters, nvml_gpu);
    }
  }
  return gpu;
}

void add_hotspot(base::Json& gpu, const base::Json* monitor) {
  if (monitor == nullptr) return;
  const base::Json* hotspot = base::json_member(*monitor, "gpu_hotspot");
  if (hotspot != nullptr && hotspot->is_number()) gpu["hotspot"] = *hotspot;
}

}  // namespace

base::Json sample_sensors(SensorSamplerState& state, SensorProbes& probes, const SensorRequest& request) {
  const std::uint64_t count = state.count++;
  ask_hw_monitor(state, probes, request, count);
  const base::Json* monitor = monitor_data(state);

  std::optional<CpuCounterValues> counters;
  if (request.cpu || request.temp) counters = probes.cpu_counters();
  std::vector<double> core_use;
  if (request.cpu) core_use = sample_core_use(state, probes);

  CpuBlockInputs cpu;
  cpu.name = request.cpu_name;
  cpu.counters = counters ? &*counters : nullptr;
  cpu.core_use = std::move(core_use);
  cpu.per_core_wanted = request.per_core;
  cpu.hw_monitor = monitor;
  cpu.nominal_mhz = request.nominal_mhz;
  const base::Json* monitor_temp = monitor != nullptr ? base::json_member(*monitor, "cpu_temp") : nullptr;
  if (monitor_temp == nullptr || !monitor_temp->is_number()) cpu.acpi_temp = probes.acpi_temperature();

  base::Json gpu = gpu_block(probes, request, monitor);
  add_hotspot(gpu, monitor);

  const core::ProcInfo* game_process = nullptr;
  if (request.game != nullptr && *request.game)
    game_process = find_process(request.processes, (*request.game)->pid);
  static const std::unordered_map<std::uint32_t, double> kNoReadings;
  const auto& process_cpu = request.process_cpu != nullptr ? *request.process_cpu : kNoReadings;
  static const std::optional<CaptureTarget> kNoGame;
  const auto& game = request.game != nullptr ? *request.game : kNoGame;

  base::Json reading = base::Json::object();
  reading["cpu"] = cpu_block(cpu);
  reading["gpu"] = std::move(gpu);
  reading["game"] = full_game_json(game, request.processes, process_cpu, request.now);
  reading["ram"] =
      ram_block(probes.physical_memory(),
                game_process != nullptr ? std::optional(process_memory_bytes(*game_process)) : std::nullopt);
  reading["net"] = request.net;
  if (monitor != nullptr) {
    reading["sensor_hint"] = nullptr;
  } else {
    reading["sensor_hint"] = hw_monitor_installed(state, probes) ? kHintMonitorSilent : kHintInstallMonitor;
  }
  return reading;
}

}  // namespace vq::engine
