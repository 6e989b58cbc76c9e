// Sensor sampling and the process table: what the processor, the graphics card, the memory and the
// processes do, read on the full path of the tick.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/json.h"
#include "core/processes.h"
#include "engine/own_footprint.h"
#include "engine/sensor_reading.h"
#include "engine/thermal_zone.h"
#include "engine/tick.h"
#include "sys/gpu_adapter_load.h"
#include "sys/gpu_process_load.h"
#include "sys/nvml.h"
#include "sys/pdh_query.h"
#include "sys/process_cpu.h"

namespace vq::engine {

struct EngineState;

// Opened at start-up and handed to the engine. The NVIDIA state is the backend's, behind its lock.
struct SensorSources {
  std::optional<sys::PdhQuery> cpu_counters;            // "util" and "perf"; none when no counter was added
  std::optional<sys::GpuProcessSampler> gpu_processes;  // per-process GPU use; none without the counters
  ThermalZoneCells thermal_zone;  // shared with the ACPI poller, which start-up starts with them
  // The engine's own NVIDIA library, used on the engine thread alone: following the game's card here
  // never moves the card the back end's checks and power limit act on. None when not opened.
  std::optional<sys::Nvml> nvml;
};

// The GPU adapter counters, opened on the first reading that needs them and never retried after a
// failure.
struct GpuCounterSampler {
  enum class Stage { untried, failed, open };
  Stage stage = Stage::untried;
  std::optional<sys::GpuAdapterSampler> sampler;
};

struct SensorState {
  std::optional<base::Json> cached;  // the last full sensor object
  SensorSamplerState sampler;
  GpuCounterSampler gpu_counters;
};

struct ProcessState {
  std::vector<core::ProcInfo> list;       // the tick's process list
  base::Json top = base::Json::array();   // the top-process rows, published as `top`
  base::Json rows = base::Json::array();  // all process rows
  double last_table_refresh = 0;
  std::unordered_map<std::uint32_t, std::string> names;  // pid → executable name of the list
  sys::ProcessCpuSampler cpu_sampler;                    // the sensor step's
  sys::ProcessCpuShares cpu;                             // pid → percent, for the tick's readers
  sys::ProcessCpuSampler table_sampler;                  // the process table's own
  FootprintState footprint;
};

// Refreshes the process list: all processes, with thread ids for `thread_pid` when given.
void refresh_process_table(EngineState& state, std::optional<std::uint32_t> thread_pid);

// The sensor step: returns the object the snapshot starts as, and says in `tick` whether it sampled.
base::Json sensor_step(EngineState& state, Tick& tick);

// The process table (and the GPU process rows), when the schedule asks for it.
void process_table_step(EngineState& state, const Tick& tick);

// The program's own footprint, when the schedule asks for it.
void own_footprint_step(EngineState& state, const Tick& tick);

// The per-process CPU readings of the tick (pid → percent), taken with the process list.
const std::unordered_map<std::uint32_t, double>& process_cpu_readings(const EngineState& state);

// The average CPU table (pid → average percent) that the stutter-cause step keeps; defined by its owner.
const std::unordered_map<std::uint32_t, double>& process_cpu_averages(const EngineState& state);

// The rows {name, cpu, avg} of the processes whose CPU use is compared with their average, each with
// cpu − avg, leaving out `excluded`.
std::vector<std::pair<double, base::Json>> process_cpu_jump_rows(const EngineState& state,
                                                                 const std::set<std::uint32_t>& excluded);

// The pids of this program's and its sibling apps' processes, as the engine last listed them.
std::vector<std::uint32_t> suite_process_pids(const EngineState& state);

}  // namespace vq::engine
