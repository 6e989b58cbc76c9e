// The ACPI thermal zone as a stand-by CPU temperature: read through WMI once a minute while the hardware
// monitor gives no sensor tree, on a thread of its own that start-up launches.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/guarded.h"
#include "common/needed_thread.h"

namespace vq::engine {

// Shared between the poller and sensor sampling.
struct ThermalZoneCells {
  // The last reading in °C; empty until one was usable.
  std::shared_ptr<base::Guarded<std::optional<double>>> celsius =
      std::make_shared<base::Guarded<std::optional<double>>>();
  // Set by sensor sampling on every pass to whether the hardware monitor's tree was read.
  std::shared_ptr<base::Guarded<bool>> hardware_monitor_read = std::make_shared<base::Guarded<bool>>(false);
};

// What the poller does to the world.
struct ThermalZoneServices {
  std::function<std::string()> read_zone;  // PowerShell's printed output of the zone query
  std::function<void(double secs)> sleep;
};

// The temperature in a printed {"t": tenths of a kelvin}: nothing unless t is a number above 0.
std::optional<double> thermal_zone_celsius(std::string_view printed);

// The poller's body: after 20 s, a reading every 60 s unless the hardware monitor's tree was read. It
// returns, for good, when its first reading yields nothing; a later failure keeps the last value.
void acpi_temperature_poller(const ThermalZoneCells& cells, const ThermalZoneServices& services);

// PowerShell and real sleeps.
ThermalZoneServices windows_thermal_zone_services();

// Starts the poller on a detached thread; when none can be created the program ends with the system's
// error.
void start_thermal_zone_poller(
    ThermalZoneCells cells, const common::NeededThreadStarter& starter = core::start_detached_thread_or_error,
    const common::ProgramStop& stop = common::stop_program);

}  // namespace vq::engine
