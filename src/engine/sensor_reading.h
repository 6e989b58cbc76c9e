// One sensor reading of the full tick: the processor, the graphics card, the game process, the
// memory and the ping monitors, with a hint when the CPU temperature has no real source. The
// machine is reached through `SensorProbes`, so the combining of sources runs on plain records.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/json.h"
#include "core/processes.h"
#include "engine/cpu_sensors.h"
#include "engine/game_targets.h"
#include "engine/hardware_monitor.h"
#include "sys/memory_status.h"
#include "sys/nvml.h"

namespace vq::engine {

// The readers of the machine behind one reading.
class SensorProbes {
 public:
  virtual ~SensorProbes() = default;
  // The hardware monitor's `HwMonitorReading`; nothing when it does not answer.
  virtual std::optional<base::Json> hw_monitor(std::uint16_t port) = 0;
  // Tells the ACPI poller whether the hardware monitor gave data.
  virtual void publish_hw_monitor_answers(bool answers) = 0;
  // One read of the CPU counters; nothing when the query does not exist.
  virtual std::optional<CpuCounterValues> cpu_counters() = 0;
  // Every logical processor's times; nothing when the query fails.
  virtual std::optional<std::vector<ProcessorTimes>> processor_times() = 0;
  // One read of the GPU adapter counters for the adapter filter ({util, vram_used, eng}); nothing
  // when they cannot be opened or name no adapter.
  virtual std::optional<base::Json> gpu_counters(const std::optional<std::string>& adapter_luid) = 0;
  virtual std::optional<sys::PhysicalMemory> physical_memory() = 0;
  // The last ACPI temperature, °C.
  virtual std::optional<double> acpi_temperature() = 0;
  // Whether the hardware monitor's executable is installed in `tools`; `searched` receives the
  // folders looked in.
  virtual bool hw_monitor_installed(SearchedFolders& searched) = 0;
  // Whether a folder of an earlier search changed since, so that the search would find otherwise.
  virtual bool searched_folders_changed(const SearchedFolders& searched) = 0;
};

// What survives from one reading to the next.
struct SensorSamplerState {
  std::uint64_t count = 0;
  std::optional<base::Json> hw_monitor;  // the last answer of the hardware monitor
  std::vector<ProcessorTimes> previous_times;
  // Whether the hardware monitor is installed, and the folders that search looked in.
  std::optional<bool> monitor_installed;
  SearchedFolders monitor_searched;
};

struct SensorRequest {
  bool per_core = false;  // the live tab looks or a recording runs
  bool cpu = false;       // the plan's flags
  bool temp = false;
  bool gpu = false;
  std::uint16_t lhm_port = 8085;
  std::string cpu_name;
  std::optional<double> nominal_mhz;
  const sys::Nvml* nvml = nullptr;  // the NVIDIA state, when it exists
  // The overlay shows a GPU engine item (3D, encoder, decoder) while it is on or watched: with an
  // NVIDIA card the counters are then read for their engine split alone.
  bool gpu_engines_shown = false;
  std::optional<std::string> game_adapter_luid;  // the game display object's `luid`
  const std::optional<CaptureTarget>* game = nullptr;
  std::span<const core::ProcInfo> processes;
  const std::unordered_map<std::uint32_t, double>* process_cpu = nullptr;
  double now = 0;
  base::Json net = base::Json::object();  // the ping monitors' object
};

inline constexpr std::string_view kHintInstallMonitor =
    "Instala LibreHardwareMonitor (Instalar.bat) para temperatura real del CPU";
// The monitor is always started on 8085, so the hint names that port whatever the setting says.
inline constexpr std::string_view kHintMonitorSilent = "LibreHardwareMonitor no responde en el puerto 8085";

// {cpu, gpu, game, ram, net, sensor_hint}.
base::Json sample_sensors(SensorSamplerState& state, SensorProbes& probes, const SensorRequest& request);

}  // namespace vq::engine
