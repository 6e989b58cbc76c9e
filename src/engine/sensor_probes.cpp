/*
 * Answers the sensor sampler's questions from the real machine, mostly by passing each to the
 * matching query and returning nothing when a source is absent. The object holds references to the
 * sources and the GPU counter sampler, so both must outlive it, and the opened GPU counters
 * survive it. The monitor's answer flag and the ACPI temperature pass through shared cells.
 */
#include "engine/sensor_probes.h"

#include "core/processes.h"
#include "engine/hardware_monitor.h"
#include "engine/lhm_query.h"

namespace vq::engine {
namespace {

constexpr std::uint32_t kProcessorPerformanceClass = 8;
constexpr std::size_t kProcessorBufferStart = 3072;

}  // namespace

std::optional<base::Json> MachineSensorProbes::hw_monitor(std::uint16_t port) {
  return query_hw_monitor(port);
}

void MachineSensorProbes::publish_hw_monitor_answers(bool answers) {
  *sources_.thermal_zone.hardware_monitor_read->lock() = answers;
}

std::optional<CpuCounterValues> MachineSensorProbes::cpu_counters() {
  if (!sources_.cpu_counters) return std::nullopt;
  const auto values = sources_.cpu_counters->collect_values();
  return CpuCounterValues(values.begin(), values.end());
}

std::optional<std::vector<ProcessorTimes>> MachineSensorProbes::processor_times() {
  const auto info = core::query_system_information(kProcessorPerformanceClass, kProcessorBufferStart);
  if (!info) return std::nullopt;
  return parse_processor_times(info->data(), info->length);
}

std::optional<base::Json> MachineSensorProbes::gpu_counters(const std::optional<std::string>& adapter_luid) {
  // Opening is tried once: the stage leaves untried whatever the outcome, and after a failure each
  // later call returns nothing at once.
  if (gpu_.stage == GpuCounterSampler::Stage::untried) {
    std::optional<sys::PdhQuery> query = sys::pdh_open_counters(sys::kGpuAdapterCounters);
    if (query) gpu_.sampler.emplace(sys::GpuAdapterSampler{std::move(*query), std::nullopt});
    // Moving the query's content out leaves the optional engaged, so this test still tells whether
    // opening worked.
    gpu_.stage = query ? GpuCounterSampler::Stage::open : GpuCounterSampler::Stage::failed;
  }
  if (gpu_.stage != GpuCounterSampler::Stage::open) return std::nullopt;
  // Without a LUID the key stays as it is, so one set by an earlier call is not cleared here.
  if (adapter_luid) gpu_.sampler->preferred_key = adapter_luid;
  return sys::gpu_sample_adapters(*gpu_.sampler);
}

std::optional<sys::PhysicalMemory> MachineSensorProbes::physical_memory() { return sys::physical_memory(); }

std::optional<double> MachineSensorProbes::acpi_temperature() {
  return sources_.thermal_zone.celsius->snapshot();
}

bool MachineSensorProbes::hw_monitor_installed(SearchedFolders& searched) {
  return lhm_exe_path(program_dir_, searched).has_value();
}

bool MachineSensorProbes::searched_folders_changed(const SearchedFolders& searched) {
  // The namespace must be named: the member hides the free function, and an unqualified call would
  // recurse without end.
  return engine::searched_folders_changed(searched);
}

}  // namespace vq::engine
