// The thermal-zone poller on scripted PowerShell output.
#include "engine/thermal_zone.h"

#include <gtest/gtest.h>

#include <deque>

namespace vq::engine {
namespace {

TEST(ThermalZoneCelsius, ReadsTenthsOfAKelvinAboveZero) {
  EXPECT_DOUBLE_EQ(*thermal_zone_celsius("{\"t\":3132}\r\n"), 313.2 - 273.15);
  EXPECT_DOUBLE_EQ(*thermal_zone_celsius("{\"t\":3000.5}"), 300.05 - 273.15);
  for (const char* printed :
       {"", "{\"t\":null}", "{\"t\":0}", "{\"t\":-5}", "{\"t\":\"3000\"}", "[3000]", "junk"}) {
    EXPECT_FALSE(thermal_zone_celsius(printed)) << printed;
  }
}

struct Script {
  std::deque<std::string> outputs;  // one per read; the poller is stopped by an exception past the end
  int reads = 0;
  std::vector<double> sleeps;
};

struct Stop {};

ThermalZoneServices scripted(Script& script, std::function<void(int)> before_sleep = {}) {
  return ThermalZoneServices{[&script] {
                               ++script.reads;
                               std::string next = script.outputs.front();
                               script.outputs.pop_front();
                               return next;
                             },
                             [&script, before_sleep](double secs) {
                               script.sleeps.push_back(secs);
                               if (before_sleep) before_sleep(static_cast<int>(script.sleeps.size()));
                               if (script.outputs.empty() && script.sleeps.size() > 1) throw Stop{};
                             }};
}

TEST(ThermalZonePoller, GivesUpForGoodWhenTheFirstReadingYieldsNothing) {
  ThermalZoneCells cells;
  Script script{{""}};
  acpi_temperature_poller(cells, scripted(script));
  EXPECT_EQ(script.reads, 1);
  EXPECT_EQ(script.sleeps, std::vector<double>{20});
  EXPECT_FALSE(cells.celsius->snapshot());
}

TEST(ThermalZonePoller, KeepsTheLastGoodValueAndPausesWhileTheHardwareMonitorReads) {
  ThermalZoneCells cells;
  Script script{{"{\"t\":3232}", "{}", "{\"t\":3132}"}};
  // After the second reading the hardware monitor starts to give its tree for one period.
  const auto services =
      scripted(script, [&](int sleep) { *cells.hardware_monitor_read->lock() = sleep == 3; });
  EXPECT_THROW(acpi_temperature_poller(cells, services), Stop);
  EXPECT_EQ(script.reads, 3);
  EXPECT_EQ(script.sleeps, (std::vector<double>{20, 60, 60, 60, 60}));
  EXPECT_NEAR(*cells.celsius->snapshot(), 40.05, 1e-9);
}

}  // namespace
}  // namespace vq::engine
