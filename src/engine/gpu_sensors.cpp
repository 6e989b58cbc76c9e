/*
 * Builds the page's graphics-card block from whichever source can read the card, using null for a
 * value the source does not give. The NVIDIA form asks the library value by value, so one failed
 * call leaves the rest intact. The monitor form copies and converts members of an existing
 * reading. The counter form starts almost empty, and merge_gpu_counters fills it or completes
 * another block with what Windows counts.
 */
#include "engine/gpu_sensors.h"

#include <optional>

#include "base/json_lookup.h"

namespace vq::engine {
namespace {

namespace api = sys::nvml_api;

constexpr double kMilliwattsPerWatt = 1000.0;
constexpr double kBytesPerMb = 1048576.0;
constexpr std::string_view kMonitorSource = "LibreHardwareMonitor";
constexpr std::string_view kCounterSource = "Contadores de Windows";

template <class T>
base::Json json_or_null(const std::optional<T>& value) {
  return value ? base::Json(*value) : base::Json();
}

// An entry point that is null counts as a failed call, so callers need not test for it first.
std::optional<std::uint32_t> u32_reading(api::GetU32Fn call, api::Device device) {
  std::uint32_t value = 0;
  if (call == nullptr || call(device, &value) != api::kSuccess) return std::nullopt;
  return value;
}

std::optional<std::uint32_t> kind_reading(api::GetWithKindFn call, api::Device device, int kind) {
  std::uint32_t value = 0;
  if (call == nullptr || call(device, kind, &value) != api::kSuccess) return std::nullopt;
  return value;
}

std::optional<std::uint32_t> first_of_pair(api::GetU32PairFn call, api::Device device) {
  std::uint32_t value = 0;
  // The call writes this second value too, so it needs a place although nobody reads it.
  std::uint32_t period = 0;
  if (call == nullptr || call(device, &value, &period) != api::kSuccess) return std::nullopt;
  return value;
}

// Watts from milliwatts; a reading of 0 means the card does not report it.
base::Json watts(const std::optional<std::uint32_t>& milliwatts) {
  if (!milliwatts || *milliwatts == 0) return nullptr;
  // 215,500 mW becomes 215.5.
  return base::json_number(*milliwatts / kMilliwattsPerWatt);
}

base::Json copy_of(const base::Json& object, std::string_view key) {
  const base::Json* value = base::json_member(object, key);
  return value != nullptr ? *value : base::Json();
}

// Brings the monitor's megabytes to the bytes that the NVIDIA form reports: 8192 MB becomes
// 8,589,934,592. A missing or non-numeric member gives null.
base::Json megabytes_as_bytes(const base::Json& object, std::string_view key) {
  const base::Json* value = base::json_member(object, key);
  if (value == nullptr || !value->is_number()) return nullptr;
  return base::json_number(value->get<double>() * kBytesPerMb);
}

}  // namespace

base::Json clock_reason_rows(std::uint64_t mask) {
  base::Json rows = base::Json::array();
  for (const ClockReason& reason : kClockReasons) {
    // Bits outside the table give no row. A mask of 0x44 gives two: "Límite de potencia", then
    // "Térmico (hardware)".
    if ((mask & reason.bit) != 0) rows.push_back({{"label", reason.label}, {"level", reason.level}});
  }
  return rows;
}

base::Json nvml_gpu_block(const sys::Nvml& nvml) {
  const sys::NvmlEntryPoints& entry = nvml.entry;
  const api::Device device = nvml.device;

  // One call fills both util and mem_ctrl, so they are either both numbers or both null; the same
  // goes for the two memory values below.
  std::optional<api::Utilization> rates;
  if (api::Utilization value{};
      entry.utilization_rates != nullptr && entry.utilization_rates(device, &value) == api::kSuccess) {
    rates = value;
  }
  std::optional<api::Memory> memory;
  if (api::Memory value{};
      entry.memory_info != nullptr && entry.memory_info(device, &value) == api::kSuccess) {
    memory = value;
  }
  // Stays an empty list when the call fails, so the page gets an array in either case.
  base::Json throttle = base::Json::array();
  if (std::uint64_t mask = 0;
      entry.clocks_event_reasons != nullptr && entry.clocks_event_reasons(device, &mask) == api::kSuccess) {
    throttle = clock_reason_rows(mask);
  }

  base::Json gpu = base::Json::object();
  gpu["available"] = true;
  gpu["name"] = nvml.gpu_name;
  gpu["util"] = rates ? base::Json(rates->gpu) : base::Json();
  gpu["mem_ctrl"] = rates ? base::Json(rates->memory) : base::Json();
  gpu["temp"] = json_or_null(kind_reading(entry.temperature, device, api::kTemperatureGpu));
  gpu["clock"] = json_or_null(kind_reading(entry.clock_info, device, api::kClockGraphics));
  gpu["mem_clock"] = json_or_null(kind_reading(entry.clock_info, device, api::kClockMemory));
  gpu["power"] = watts(u32_reading(entry.power_usage, device));
  gpu["power_limit"] = watts(u32_reading(entry.enforced_power_limit, device));
  gpu["fan"] = json_or_null(u32_reading(entry.fan_speed, device));
  gpu["vram_used"] = memory ? base::Json(memory->used) : base::Json();
  gpu["vram_total"] = memory ? base::Json(memory->total) : base::Json();
  gpu["nvenc"] = json_or_null(first_of_pair(entry.encoder_utilization, device));
  gpu["nvdec"] = json_or_null(first_of_pair(entry.decoder_utilization, device));
  gpu["throttle"] = std::move(throttle);
  return gpu;
}

base::Json hw_monitor_gpu_block(const base::Json& source) {
  const std::optional<std::string_view> name = base::json_text(base::json_member(source, "name"));
  base::Json gpu = base::Json::object();
  gpu["available"] = true;
  gpu["name"] = name && !name->empty() ? std::string(*name) : std::string("GPU");
  // A reading the monitor lacks is copied as null, so these keys exist in the block regardless.
  for (const char* key : {"util", "temp", "clock", "mem_clock", "power"}) gpu[key] = copy_of(source, key);
  gpu["power_limit"] = nullptr;
  gpu["fan"] = copy_of(source, "fan");
  gpu["nvenc"] = nullptr;
  gpu["vram_used"] = megabytes_as_bytes(source, "vram_used_mb");
  gpu["vram_total"] = megabytes_as_bytes(source, "vram_total_mb");
  gpu["throttle"] = base::Json::array();
  gpu["source"] = kMonitorSource;
  return gpu;
}

base::Json counter_gpu_block() {
  base::Json gpu = base::Json::object();
  gpu["available"] = true;
  gpu["name"] = "GPU";
  // Null marks a value as missing, which is what lets merge_gpu_counters fill util and vram_used
  // afterwards.
  for (const char* key : {"util", "temp", "clock", "mem_clock", "power", "power_limit", "fan", "nvenc",
                          "vram_used", "vram_total"}) {
    gpu[key] = nullptr;
  }
  gpu["throttle"] = base::Json::array();
  gpu["source"] = kCounterSource;
  return gpu;
}

void merge_gpu_counters(base::Json& gpu, const base::Json& counters, bool nvml_gpu) {
  // A block whose `available` is missing or not a boolean is replaced as well, along with anything
  // else it held.
  if (base::json_bool(base::json_member(gpu, "available")) != true) gpu = counter_gpu_block();
  if (!nvml_gpu) {
    // Only a null is filled: a use the monitor measured wins over the counters' figure.
    if (gpu["util"].is_null()) gpu["util"] = copy_of(counters, "util");
    const std::optional<double> vram = base::json_double(base::json_member(counters, "vram_used"));
    // A count of 0 is taken as no reading and leaves null. The test on `vram` also proves that the
    // member exists before it is looked up in the constant object.
    if (gpu["vram_used"].is_null() && vram && *vram > 0) gpu["vram_used"] = counters["vram_used"];
  }
  // Set for NVIDIA cards too, and replaced on each merge: counters without `eng` turn it null.
  gpu["eng"] = copy_of(counters, "eng");
}

}  // namespace vq::engine
