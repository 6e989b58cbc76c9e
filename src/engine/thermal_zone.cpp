/*
 * Reads a temperature through PowerShell, converts it to °C and leaves it in a cell that sensor
 * sampling shares. The loop gets its sleeping and reading as functions, and start-up hands it the
 * real ones on a separate thread.
 */
#include "engine/thermal_zone.h"

#include <chrono>
#include <thread>
#include <utility>

#include "base/json.h"
#include "base/json_lookup.h"
#include "base/unicode.h"
#include "core/powershell.h"

namespace vq::engine {
namespace {

constexpr double kFirstReadDelaySecs = 20;
constexpr double kReadPeriodSecs = 60;
constexpr double kKelvinOffset = 273.15;

// Errors are silenced, so a machine without the zone prints a null `t`, which the parser below
// turns into no reading.
constexpr std::string_view kZoneScript =
    "$t=Get-CimInstance -Namespace root/wmi -ClassName MSAcpi_ThermalZoneTemperature -ErrorAction "
    "SilentlyContinue | Select-Object -First 1 CurrentTemperature;@{t=$t.CurrentTemperature} | "
    "ConvertTo-Json "
    "-Compress";

}  // namespace

std::optional<double> thermal_zone_celsius(std::string_view printed) {
  const std::optional<base::Json> parsed = base::parse_json(base::trim_white_space(printed));
  const base::Json* tenths = parsed && parsed->is_object() ? base::json_member(*parsed, "t") : nullptr;
  if (!tenths || !tenths->is_number()) return std::nullopt;
  const double value = tenths->get<double>();
  if (!(value > 0)) return std::nullopt;
  // A printed 3010 is 301.0 K, which gives 27.85 °C.
  return value / 10 - kKelvinOffset;
}

void acpi_temperature_poller(const ThermalZoneCells& cells, const ThermalZoneServices& services) {
  services.sleep(kFirstReadDelaySecs);
  // Read ahead of the sampling that shows it, so the temperature is there from the first reading on;
  // a zone that gives nothing at first is not asked again.
  for (;;) {
    // The flag starts as false, so the zone is read until sampling reports a hardware monitor
    // tree. While it is true the loop just sleeps on and stays ready to take over.
    if (!cells.hardware_monitor_read->snapshot()) {
      // The query ends before the cell is locked, so sampling never waits for PowerShell.
      const std::optional<double> celsius = thermal_zone_celsius(services.read_zone());
      if (celsius) {
        *cells.celsius->lock() = *celsius;
      } else if (!cells.celsius->snapshot()) {
        return;
      }
    }
    services.sleep(kReadPeriodSecs);
  }
}

ThermalZoneServices windows_thermal_zone_services() {
  return ThermalZoneServices{
      [] {
        return core::run_powershell({"-Command", std::string(kZoneScript)}).text;
      },
      [](double secs) { std::this_thread::sleep_for(std::chrono::duration<double>(secs)); }};
}

void start_thermal_zone_poller(ThermalZoneCells cells, const common::NeededThreadStarter& starter,
                               const common::ProgramStop& stop) {
  // The thread outlives this call, so the lambda owns the cells, whose shared pointers keep both
  // values alive.
  common::start_needed_thread(
      "zona-termica",
      [cells = std::move(cells)] { acpi_temperature_poller(cells, windows_thermal_zone_services()); },
      starter, stop);
}

}  // namespace vq::engine
