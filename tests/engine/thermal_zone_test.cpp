// The thermal-zone poller on scripted PowerShell output.
#include "engine/thermal_zone.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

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

// Scripted PowerShell outputs, one per reading, on a clock that the poller's sleeps move; `world` runs
// before each sleep with the time so far, and the poller is stopped by an exception at `until`.
struct Script {
  std::deque<std::string> outputs;
  double until = 0;
  std::function<void(double now)> world;
  double now = 0;
  std::vector<double> reads;  // the times of the readings
};

struct Stop {};

ThermalZoneServices scripted(Script& script) {
  return ThermalZoneServices{[&script] {
                               script.reads.push_back(script.now);
                               std::string next = script.outputs.front();
                               script.outputs.pop_front();
                               return next;
                             },
                             [&script](double secs) {
                               if (script.world) script.world(script.now);
                               script.now += secs;
                               if (script.now > script.until) throw Stop{};
                             }};
}

TEST(ThermalZonePoller, GivesUpForGoodWhenTheFirstReadingYieldsNothing) {
  ThermalZoneCells cells;
  Script script{{""}, 1000};
  acpi_temperature_poller(cells, scripted(script));
  EXPECT_EQ(script.reads, std::vector<double>{20});
  EXPECT_FALSE(cells.celsius->snapshot());
}

TEST(ThermalZonePoller, ReadsAheadOfSamplingAndKeepsTheLastGoodValue) {
  // Nobody has asked for a temperature yet: the first reading is there 20 s after start all the same.
  // The hardware monitor has given its tree when the reading at 140 s falls due, so it is skipped.
  ThermalZoneCells cells;
  Script script{{"{\"t\":3232}", "{}", "{\"t\":3132}"}, 210, [&](double now) {
                  *cells.hardware_monitor_read->lock() = now >= 75 && now < 130;
                }};
  EXPECT_THROW(acpi_temperature_poller(cells, scripted(script)), Stop);
  EXPECT_EQ(script.reads, (std::vector<double>{20, 80, 200}));
  EXPECT_NEAR(*cells.celsius->snapshot(), 40.05, 1e-9);
}

}  // namespace
}  // namespace vq::engine
