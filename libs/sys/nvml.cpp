#include "sys/nvml.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <type_traits>

#include "base/utf8.h"
#include "core/environment.h"
#include "core/wide.h"

namespace vq::sys {
namespace {

using base::Json;
namespace api = nvml_api;

constexpr std::string_view kNotAvailable = "NVML no disponible (no hay tarjeta NVIDIA o falta el driver)";
constexpr std::string_view kMissingEntry = "NVML sin {}";
constexpr std::string_view kInitFailed = "NVML no inició (código {})";
constexpr std::string_view kNoGpu = "NVML no encontró tarjetas NVIDIA";

constexpr std::uint32_t kEncoderSessionSlack = 4;
constexpr std::uint32_t kUtilizationSampleSlack = 8;
constexpr std::uint32_t kRunningProcessRoom = 64;
// Some drivers wrote 32-byte entries into the process lists; the room is backed with that much.
constexpr std::size_t kRunningProcessStride = 32;
constexpr std::chrono::duration<double> kLoadCacheLife{3.0};

template <auto Member>
void assign(NvmlEntryPoints& entry, void* address) {
  using Fn = std::remove_reference_t<decltype(entry.*Member)>;
  entry.*Member = reinterpret_cast<Fn>(address);
}

struct EntryRow {
  const char* name;
  const char* fallback;  // tried when `name` is missing; may be null
  bool required;
  void (*store)(NvmlEntryPoints&, void*);
};

using E = NvmlEntryPoints;
// In the order they are resolved, after the initialisation entry point.
constexpr std::array kEntries{
    EntryRow{"nvmlDeviceGetCount_v2", "nvmlDeviceGetCount", true, &assign<&E::device_count>},
    EntryRow{"nvmlDeviceGetHandleByIndex_v2", "nvmlDeviceGetHandleByIndex", true,
             &assign<&E::handle_by_index>},
    EntryRow{"nvmlDeviceGetName", nullptr, true, &assign<&E::device_name>},
    EntryRow{"nvmlSystemGetDriverVersion", nullptr, true, &assign<&E::driver_version>},
    EntryRow{"nvmlDeviceGetUtilizationRates", nullptr, true, &assign<&E::utilization_rates>},
    EntryRow{"nvmlDeviceGetMemoryInfo", nullptr, true, &assign<&E::memory_info>},
    EntryRow{"nvmlDeviceGetTemperature", nullptr, true, &assign<&E::temperature>},
    EntryRow{"nvmlDeviceGetClockInfo", nullptr, true, &assign<&E::clock_info>},
    EntryRow{"nvmlDeviceGetPowerUsage", nullptr, true, &assign<&E::power_usage>},
    EntryRow{"nvmlDeviceGetEnforcedPowerLimit", nullptr, false, &assign<&E::enforced_power_limit>},
    EntryRow{"nvmlDeviceGetFanSpeed", nullptr, false, &assign<&E::fan_speed>},
    EntryRow{"nvmlDeviceGetEncoderUtilization", nullptr, false, &assign<&E::encoder_utilization>},
    EntryRow{"nvmlDeviceGetDecoderUtilization", nullptr, false, &assign<&E::decoder_utilization>},
    EntryRow{"nvmlDeviceGetCurrentClocksEventReasons", "nvmlDeviceGetCurrentClocksThrottleReasons", false,
             &assign<&E::clocks_event_reasons>},
    EntryRow{"nvmlDeviceGetProcessUtilization", nullptr, false, &assign<&E::process_utilization>},
    EntryRow{"nvmlDeviceGetGraphicsRunningProcesses_v3", nullptr, false, &assign<&E::graphics_processes>},
    EntryRow{"nvmlDeviceGetComputeRunningProcesses_v3", nullptr, false, &assign<&E::compute_processes>},
    EntryRow{"nvmlDeviceGetEncoderSessions", nullptr, false, &assign<&E::encoder_sessions>},
    EntryRow{"nvmlDeviceGetCurrPcieLinkWidth", nullptr, false, &assign<&E::curr_pcie_link_width>},
    EntryRow{"nvmlDeviceGetMaxPcieLinkWidth", nullptr, false, &assign<&E::max_pcie_link_width>},
    EntryRow{"nvmlDeviceGetCurrPcieLinkGeneration", nullptr, false, &assign<&E::curr_pcie_link_generation>},
    EntryRow{"nvmlDeviceGetMaxPcieLinkGeneration", nullptr, false, &assign<&E::max_pcie_link_generation>},
    EntryRow{"nvmlDeviceGetPowerManagementDefaultLimit", nullptr, false, &assign<&E::power_default_limit>},
    EntryRow{"nvmlDeviceGetBAR1MemoryInfo", nullptr, false, &assign<&E::bar1_memory_info>},
    EntryRow{"nvmlDeviceGetPciInfo_v3", "nvmlDeviceGetPciInfo_v2", false, &assign<&E::pci_info>},
    EntryRow{"nvmlDeviceGetPowerManagementLimitConstraints", nullptr, false,
             &assign<&E::power_limit_constraints>},
    EntryRow{"nvmlDeviceSetPowerManagementLimit", nullptr, false, &assign<&E::set_power_limit>},
    EntryRow{"nvmlDeviceGetPowerManagementLimit", nullptr, false, &assign<&E::power_limit>},
    EntryRow{"nvmlDeviceGetMaxClockInfo", nullptr, false, &assign<&E::max_clock_info>},
};

void* find_entry(const NvmlSymbolLookup& lookup, const char* name, const char* fallback) {
  void* address = lookup(name);
  if (address == nullptr && fallback != nullptr) address = lookup(fallback);
  return address;
}

// Fills the table; the name of a missing required entry point otherwise.
std::optional<std::string_view> resolve_entries(const NvmlSymbolLookup& lookup, NvmlEntryPoints& entry) {
  for (const EntryRow& row : kEntries) {
    void* address = find_entry(lookup, row.name, row.fallback);
    if (address == nullptr && row.required) return row.name;
    row.store(entry, address);
  }
  return std::nullopt;
}

std::string device_name(const Nvml& nvml, api::Device device) {
  std::array<char, api::kTextBufferSize> buffer{};
  nvml.entry.device_name(device, buffer.data(), static_cast<std::uint32_t>(buffer.size()));
  return nvml_text(buffer);
}

Json u32_or_null(api::GetU32Fn fn, api::Device device) {
  if (fn == nullptr) return nullptr;
  std::uint32_t value = 0;
  if (fn(device, &value) != api::kSuccess) return nullptr;
  return value;
}

Json nonzero_clock_or_null(api::GetWithKindFn fn, api::Device device, int clock) {
  if (fn == nullptr) return nullptr;
  std::uint32_t value = 0;
  if (fn(device, clock, &value) != api::kSuccess || value == 0) return nullptr;
  return value;
}

// Which end of the power-limit constraints; both are null when the maximum is 0.
enum class LimitEnd { min, max };
Json power_constraint(const Nvml& nvml, LimitEnd end) {
  if (nvml.entry.power_limit_constraints == nullptr) return nullptr;
  std::uint32_t low = 0;
  std::uint32_t high = 0;
  if (nvml.entry.power_limit_constraints(nvml.device, &low, &high) != api::kSuccess || high == 0)
    return nullptr;
  return end == LimitEnd::min ? low : high;
}

bool runs_process(api::GetProcessesFn list, api::Device device, std::uint32_t pid) {
  if (list == nullptr) return false;
  std::vector<std::uint8_t> room(kRunningProcessRoom * kRunningProcessStride, 0);
  std::uint32_t count = kRunningProcessRoom;
  auto* infos = reinterpret_cast<api::ProcessInfo*>(room.data());
  if (list(device, &count, infos) != api::kSuccess) return false;
  const std::uint32_t seen = std::min(count, kRunningProcessRoom);
  for (std::uint32_t i = 0; i < seen; ++i) {
    if (infos[i].pid == pid) return true;
  }
  return false;
}

std::string lower_ascii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

struct GpuCandidate {
  std::uint32_t index;
  api::Device device;
  std::string name;
};

// The samples of one query, or nothing when the library gave none.
std::optional<std::vector<api::ProcessUtilizationSample>> query_samples(const Nvml& nvml) {
  std::uint32_t count = 0;
  const api::Status sized =
      nvml.entry.process_utilization(nvml.device, nullptr, &count, nvml.last_seen_sample);
  if (sized != api::kInsufficientSize || count == 0) return std::nullopt;
  std::vector<api::ProcessUtilizationSample> samples(count + kUtilizationSampleSlack,
                                                     api::ProcessUtilizationSample{});
  std::uint32_t room = static_cast<std::uint32_t>(samples.size());
  if (nvml.entry.process_utilization(nvml.device, samples.data(), &room, nvml.last_seen_sample) !=
      api::kSuccess) {
    return std::nullopt;
  }
  samples.resize(std::min<std::size_t>(room, samples.size()));
  return samples;
}

// The library stays loaded for the rest of the run, so the module handle is never freed.
HMODULE load_library() {
  if (HMODULE module = LoadLibraryW(L"nvml.dll")) return module;
  const std::string program_files = core::env_var("ProgramFiles").value_or("C:\\Program Files");
  const std::string path = fmt::format("{}\\NVIDIA Corporation\\NVSMI\\nvml.dll", program_files);
  return LoadLibraryW(core::to_wide(path).c_str());
}

}  // namespace

Nvml nvml_open() {
  HMODULE module = load_library();
  if (module == nullptr) {
    Nvml nvml;
    nvml.load_cache_time = std::chrono::steady_clock::now();
    nvml.error = std::string(kNotAvailable);
    return nvml;
  }
  return nvml_open_with(
      [module](const char* name) { return reinterpret_cast<void*>(GetProcAddress(module, name)); });
}

std::string nvml_text(std::span<const char> buffer) {
  const auto end = std::find(buffer.begin(), buffer.end(), '\0');
  return base::repair_utf8(std::string_view(buffer.data(), static_cast<std::size_t>(end - buffer.begin())));
}

Nvml nvml_open_with(const NvmlSymbolLookup& lookup) {
  Nvml nvml;
  nvml.load_cache_time = std::chrono::steady_clock::now();

  nvml.entry.init = reinterpret_cast<api::InitFn>(find_entry(lookup, "nvmlInit_v2", "nvmlInit"));
  if (nvml.entry.init == nullptr) {
    nvml.error = fmt::format(fmt::runtime(kMissingEntry), "nvmlInit_v2");
    return nvml;
  }
  if (const api::Status status = nvml.entry.init(); status != api::kSuccess) {
    nvml.error = fmt::format(fmt::runtime(kInitFailed), status);
    return nvml;
  }
  if (const std::optional<std::string_view> missing = resolve_entries(lookup, nvml.entry)) {
    nvml.error = fmt::format(fmt::runtime(kMissingEntry), *missing);
    return nvml;
  }

  nvml.entry.device_count(&nvml.device_count);
  if (nvml.device_count == 0 || nvml.entry.handle_by_index(0, &nvml.device) != api::kSuccess) {
    nvml.error = std::string(kNoGpu);
    return nvml;
  }
  nvml.gpu_name = device_name(nvml, nvml.device);
  std::array<char, api::kTextBufferSize> version{};
  nvml.entry.driver_version(version.data(), static_cast<std::uint32_t>(version.size()));
  nvml.driver_version = nvml_text(version);

  nvml.device_index = 0;
  nvml.last_seen_sample = 0;
  nvml.loaded = true;
  return nvml;
}

Json nvml_gpu_info(const Nvml& nvml) {
  Json info = Json::object();
  if (!nvml.loaded) return info;
  const api::Device device = nvml.device;
  info["name"] = nvml.gpu_name;
  info["driver"] = nvml.driver_version;

  api::Memory memory{};
  info["vram_total"] =
      nvml.entry.memory_info(device, &memory) == api::kSuccess ? Json(memory.total) : Json(nullptr);

  api::Bar1Memory bar1{};
  const bool has_bar1 =
      nvml.entry.bar1_memory_info != nullptr && nvml.entry.bar1_memory_info(device, &bar1) == api::kSuccess;
  info["bar1_total"] = has_bar1 ? Json(bar1.bar1_total) : Json(nullptr);

  api::PciInfo pci{};
  const bool has_pci = nvml.entry.pci_info != nullptr && nvml.entry.pci_info(device, &pci) == api::kSuccess;
  info["pci_bus"] = has_pci ? Json(pci.bus) : Json(nullptr);

  info["pcie_width"] = u32_or_null(nvml.entry.curr_pcie_link_width, device);
  info["pcie_width_max"] = u32_or_null(nvml.entry.max_pcie_link_width, device);
  info["pcie_gen"] = u32_or_null(nvml.entry.curr_pcie_link_generation, device);
  info["pcie_gen_max"] = u32_or_null(nvml.entry.max_pcie_link_generation, device);
  info["power_limit"] = u32_or_null(nvml.entry.enforced_power_limit, device);
  info["power_default"] = u32_or_null(nvml.entry.power_default_limit, device);
  info["power_min"] = power_constraint(nvml, LimitEnd::min);
  info["power_max"] = power_constraint(nvml, LimitEnd::max);
  info["max_clock"] = nonzero_clock_or_null(nvml.entry.max_clock_info, device, api::kClockGraphics);
  info["max_mem_clock"] = nonzero_clock_or_null(nvml.entry.max_clock_info, device, api::kClockMemory);
  return info;
}

std::optional<std::vector<std::uint32_t>> nvml_encoder_sessions(const Nvml& nvml) {
  if (!nvml.loaded || nvml.entry.encoder_sessions == nullptr) return std::nullopt;
  std::uint32_t count = 0;
  if (nvml.entry.encoder_sessions(nvml.device, &count, nullptr) != api::kSuccess) return std::nullopt;
  if (count == 0) return std::vector<std::uint32_t>{};

  std::vector<api::EncoderSessionInfo> sessions(count + kEncoderSessionSlack, api::EncoderSessionInfo{});
  std::uint32_t room = static_cast<std::uint32_t>(sessions.size());
  if (nvml.entry.encoder_sessions(nvml.device, &room, sessions.data()) != api::kSuccess) return std::nullopt;

  std::vector<std::uint32_t> pids;
  const std::size_t filled = std::min<std::size_t>(room, sessions.size());
  for (std::size_t i = 0; i < filled; ++i) {
    if (sessions[i].pid != 0) pids.push_back(sessions[i].pid);
  }
  std::sort(pids.begin(), pids.end());
  pids.erase(std::unique(pids.begin(), pids.end()), pids.end());
  return pids;
}

bool nvml_follow_process_gpu(Nvml& nvml, std::optional<std::string_view> name_hint, std::uint32_t pid) {
  if (!nvml.loaded || nvml.device_count < 2) return false;
  const std::optional<std::string> hint = name_hint ? std::optional(lower_ascii(*name_hint)) : std::nullopt;

  std::vector<GpuCandidate> running;
  std::vector<GpuCandidate> named;
  for (std::uint32_t index = 0; index < nvml.device_count; ++index) {
    api::Device device = nullptr;
    if (nvml.entry.handle_by_index(index, &device) != api::kSuccess) continue;
    std::array<char, api::kTextBufferSize> buffer{};
    if (nvml.entry.device_name(device, buffer.data(), static_cast<std::uint32_t>(buffer.size())) !=
        api::kSuccess) {
      continue;
    }
    GpuCandidate gpu{index, device, nvml_text(buffer)};
    if (runs_process(nvml.entry.graphics_processes, device, pid) ||
        runs_process(nvml.entry.compute_processes, device, pid)) {
      running.push_back(gpu);
    }
    if (hint && hint->find(lower_ascii(gpu.name)) != std::string::npos) named.push_back(std::move(gpu));
  }

  const std::vector<GpuCandidate>& candidates = running.empty() ? named : running;
  if (candidates.size() != 1 || candidates.front().index == nvml.device_index) return false;
  nvml.device_index = candidates.front().index;
  nvml.device = candidates.front().device;
  nvml.gpu_name = candidates.front().name;
  nvml.last_seen_sample = 0;
  return true;
}

NvmlProcessLoads nvml_process_utilization(Nvml& nvml) {
  return nvml_process_utilization(nvml, std::chrono::steady_clock::now());
}

NvmlProcessLoads nvml_process_utilization(Nvml& nvml, std::chrono::steady_clock::time_point now) {
  if (!nvml.loaded || nvml.entry.process_utilization == nullptr) return {};
  const std::optional<std::vector<api::ProcessUtilizationSample>> samples = query_samples(nvml);
  if (!samples) {
    if (now - nvml.load_cache_time < kLoadCacheLife) return nvml.load_cache;
    return {};
  }

  struct Sums {
    NvmlProcessLoad total;
    int count = 0;
  };
  std::map<std::uint32_t, Sums> sums;
  std::uint64_t newest = nvml.last_seen_sample;
  for (const api::ProcessUtilizationSample& sample : *samples) {
    Sums& process = sums[sample.pid];
    process.total.graphics += sample.sm_util;
    process.total.encoder += sample.enc_util;
    process.total.decoder += sample.dec_util;
    ++process.count;
    newest = std::max(newest, sample.time_stamp);
  }
  nvml.last_seen_sample = newest;

  NvmlProcessLoads loads;
  for (const auto& [pid, process] : sums) {
    const double n = process.count;
    loads[pid] =
        NvmlProcessLoad{process.total.graphics / n, process.total.encoder / n, process.total.decoder / n};
  }
  if (!loads.empty()) {
    nvml.load_cache = loads;
    nvml.load_cache_time = now;
  }
  return loads;
}

}  // namespace vq::sys
