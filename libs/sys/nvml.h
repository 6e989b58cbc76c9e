// The NVIDIA management library, loaded at run time and never unloaded: its entry points, the
// current GPU, the static description of that GPU, the processes using its video encoder, following
// the GPU a process runs on, and per-process GPU use.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "sys/nvml_api.h"

namespace vq::sys {

// Every entry point the program uses; an optional one may be null.
struct NvmlEntryPoints {
  nvml_api::InitFn init = nullptr;
  nvml_api::GetCountFn device_count = nullptr;
  nvml_api::GetHandleByIndexFn handle_by_index = nullptr;
  nvml_api::GetNameFn device_name = nullptr;
  nvml_api::GetDriverVersionFn driver_version = nullptr;
  nvml_api::GetUtilizationFn utilization_rates = nullptr;
  nvml_api::GetMemoryFn memory_info = nullptr;
  nvml_api::GetWithKindFn temperature = nullptr;
  nvml_api::GetWithKindFn clock_info = nullptr;
  nvml_api::GetU32Fn power_usage = nullptr;
  nvml_api::GetU32Fn enforced_power_limit = nullptr;
  nvml_api::GetU32Fn fan_speed = nullptr;
  nvml_api::GetU32PairFn encoder_utilization = nullptr;
  nvml_api::GetU32PairFn decoder_utilization = nullptr;
  nvml_api::GetU64Fn clocks_event_reasons = nullptr;
  nvml_api::GetProcessUtilizationFn process_utilization = nullptr;
  nvml_api::GetProcessesFn graphics_processes = nullptr;
  nvml_api::GetProcessesFn compute_processes = nullptr;
  nvml_api::GetEncoderSessionsFn encoder_sessions = nullptr;
  nvml_api::GetU32Fn curr_pcie_link_width = nullptr;
  nvml_api::GetU32Fn max_pcie_link_width = nullptr;
  nvml_api::GetU32Fn curr_pcie_link_generation = nullptr;
  nvml_api::GetU32Fn max_pcie_link_generation = nullptr;
  nvml_api::GetU32Fn power_default_limit = nullptr;
  nvml_api::GetBar1MemoryFn bar1_memory_info = nullptr;
  nvml_api::GetPciInfoFn pci_info = nullptr;
  nvml_api::GetU32PairFn power_limit_constraints = nullptr;
  nvml_api::SetU32Fn set_power_limit = nullptr;
  nvml_api::GetU32Fn power_limit = nullptr;
  nvml_api::GetWithKindFn max_clock_info = nullptr;
};

// One process's GPU use, percent.
struct NvmlProcessLoad {
  double graphics = 0;
  double encoder = 0;
  double decoder = 0;
};
using NvmlProcessLoads = std::map<std::uint32_t, NvmlProcessLoad>;

// One loaded (or failed) instance. Not shared between threads without a lock.
struct Nvml {
  std::string error;  // empty when usable, else the Spanish text of the failure
  std::string gpu_name;
  std::string driver_version;
  bool loaded = false;
  NvmlEntryPoints entry;
  nvml_api::Device device = nullptr;  // the current GPU
  std::uint32_t device_index = 0;
  std::uint32_t device_count = 0;
  std::uint64_t last_seen_sample = 0;  // for the per-process query
  NvmlProcessLoads load_cache;         // the last non-empty per-process result
  std::chrono::steady_clock::time_point load_cache_time{};
};

// Finds an exported entry point by name; null when the library lacks it.
using NvmlSymbolLookup = std::function<void*(const char* name)>;

// Loads the library by name, else from the NVIDIA folder under the program files. Never fails as a
// call: a failure is in `error` with `loaded` false.
Nvml nvml_open();

// The open of an already loaded library whose entry points `lookup` finds.
Nvml nvml_open_with(const NvmlSymbolLookup& lookup);

// {name, driver, vram_total, bar1_total, pci_bus, pcie_width, pcie_width_max, pcie_gen,
// pcie_gen_max, power_limit, power_default, power_min, power_max, max_clock, max_mem_clock};
// {} when not loaded.
base::Json nvml_gpu_info(const Nvml& nvml);

// The processes using the video encoder, ascending and without repeats; nothing when the library
// or the query fails.
std::optional<std::vector<std::uint32_t>> nvml_encoder_sessions(const Nvml& nvml);

// With two or more GPUs, makes current the one GPU that runs the process (or, failing that, the
// one whose name the hint contains). True when it switched.
bool nvml_follow_process_gpu(Nvml& nvml, std::optional<std::string_view> name_hint, std::uint32_t pid);

// GPU use per process since the last query; a failed query within 3 s of a good one repeats it.
NvmlProcessLoads nvml_process_utilization(Nvml& nvml);
NvmlProcessLoads nvml_process_utilization(Nvml& nvml, std::chrono::steady_clock::time_point now);

// A text buffer of the library: the bytes up to the first NUL (all of them without one), invalid
// UTF-8 replaced.
std::string nvml_text(std::span<const char> buffer);

}  // namespace vq::sys
