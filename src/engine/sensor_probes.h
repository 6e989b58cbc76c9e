// The sensor sampler's readers of this machine: the hardware monitor over loopback, the counter
// queries opened at start-up and on first need, the per-processor times, the memory status and the
// cells shared with the ACPI poller.
#pragma once

#include <filesystem>

#include "engine/sensor_reading.h"
#include "engine/sensor_sampling.h"

namespace vq::engine {

class MachineSensorProbes final : public SensorProbes {
 public:
  MachineSensorProbes(SensorSources& sources, GpuCounterSampler& gpu,
                      const std::filesystem::path& program_dir)
      : sources_(sources), gpu_(gpu), program_dir_(program_dir) {}

  std::optional<base::Json> hw_monitor(std::uint16_t port) override;
  void publish_hw_monitor_answers(bool answers) override;
  std::optional<CpuCounterValues> cpu_counters() override;
  std::optional<std::vector<ProcessorTimes>> processor_times() override;
  std::optional<base::Json> gpu_counters(const std::optional<std::string>& adapter_luid) override;
  std::optional<sys::PhysicalMemory> physical_memory() override;
  std::optional<double> acpi_temperature() override;
  bool hw_monitor_installed(SearchedFolders& searched) override;
  bool searched_folders_changed(const SearchedFolders& searched) override;

 private:
  SensorSources& sources_;
  GpuCounterSampler& gpu_;
  std::filesystem::path program_dir_;
};

}  // namespace vq::engine
