/*
 * Pins how raw processor times become busy percentages, and how the cpu block chooses among its
 * sources. Parsing, comparing two samples and building the block are tested apart, each on values
 * written by hand. The block tests change one CpuBlockInputs step by step, so a check depends on
 * the changes made above it.
 */
#include "engine/cpu_sensors.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vq::engine {
namespace {

TEST(ProcessorTimes, ReadsEachEntryAndClampsNegativeTimes) {
  // Two entries of SYSTEM_PROCESSOR_PERFORMANCE_INFORMATION: idle, kernel (idle included), user.
  std::int64_t raw[12] = {100, 300, 50, 0, 0, 0, -5, 10, -20, 0, 0, 0};
  // The size in bytes sets the count: 12 values of 8 bytes, six to an entry, make two entries.
  const std::vector<ProcessorTimes> times =
      parse_processor_times(reinterpret_cast<const unsigned char*>(raw), sizeof raw);
  ASSERT_EQ(times.size(), 2U);
  EXPECT_EQ(times[0].idle, 100U);
  // Kernel plus user, 300 + 50; idle is already inside kernel and is not added again.
  EXPECT_EQ(times[0].total, 350U);
  EXPECT_EQ(times[1].idle, 0U);
  // The sum is clamped, not its parts: 10 − 20 = −10 becomes 0, while clamping user first would
  // leave 10.
  EXPECT_EQ(times[1].total, 0U);
}

TEST(PerCoreUse, ComparesWithThePreviousTimes) {
  // Each pair is idle, then total. The first core idled 75 of 100, hence 25 % busy.
  const std::vector<ProcessorTimes> before{{100, 200}, {100, 200}, {500, 900}, {0, 100}};
  const std::vector<ProcessorTimes> after{{175, 300}, {50, 300}, {500, 900}, {33, 133}};
  // 25 % busy; idle went back (counts as 0); no time passed; 1 − 33/33.
  EXPECT_EQ(per_core_use(before, after), (std::vector<double>{25.0, 100.0, 0.0, 0.0}));
  // Results are rounded to one decimal: 1 − 1/3 gives 66.7.
  EXPECT_EQ(per_core_use({{0, 0}, {0, 0}, {0, 0}}, {{1, 3}, {2, 3}, {0, 3}}),
            (std::vector<double>{66.7, 33.3, 100.0}));
  // The first sample, or a changed processor count, gives zeros.
  EXPECT_EQ(per_core_use({}, after), std::vector<double>(4, 0.0));
}

TEST(CpuBlock, UseComesFromTheCounterElseTheCores) {
  const CpuCounterValues counters{{"util", 123.0}};
  CpuBlockInputs inputs{
      .name = "Ryzen", .counters = &counters, .core_use = {10, 20}, .per_core_wanted = true};
  base::Json cpu = cpu_block(inputs);
  // The counter wins over the cores' average of 15, and its 123 is capped at 100.
  EXPECT_EQ(cpu["util"], 100.0);
  EXPECT_EQ(cpu["per_core"], base::Json({10.0, 20.0}));

  inputs.counters = nullptr;
  EXPECT_EQ(cpu_block(inputs)["util"], 15.0);

  // Per-core wanted but not sampled: an empty list, and no use at all.
  inputs.core_use.clear();
  cpu = cpu_block(inputs);
  EXPECT_EQ(cpu["per_core"], base::Json::array());
  EXPECT_TRUE(cpu["util"].is_null());

  // Null says per-core use was not asked for; the empty list above says it was asked for but not
  // sampled.
  inputs.per_core_wanted = false;
  EXPECT_TRUE(cpu_block(inputs)["per_core"].is_null());
}

TEST(CpuBlock, TemperatureAndClockFollowTheirSources) {
  const base::Json monitor{{"core_clocks", {4400.0, 5100.0}}, {"cpu_power", 88.5}, {"cpu_temp", 71.0}};
  const CpuCounterValues counters{{"perf", 110.0}};
  CpuBlockInputs inputs{
      .name = "Ryzen", .counters = &counters, .hw_monitor = &monitor, .nominal_mhz = 4000, .acpi_temp = 48.3};
  // The highest core clock, 5100, is preferred to the counter's 4000 × 110 % = 4400.
  EXPECT_EQ(base::json_compact(cpu_block(inputs)),
            R"({"name":"Ryzen","util":null,"per_core":null,"clock":5100.0,"temp":71.0,)"
            R"("temp_src":"LibreHardwareMonitor","power":88.5})");

  // The monitor without a CPU temperature: ACPI, and no power key.
  const base::Json cold{{"core_clocks", base::Json::array()}, {"cpu_power", 88.5}, {"cpu_temp", nullptr}};
  inputs.hw_monitor = &cold;
  // With no core clocks the clock is 4000 × 110 % = 4400. Power goes with the monitor's
  // temperature, so it is left out although cpu_power still holds 88.5.
  EXPECT_EQ(
      base::json_compact(cpu_block(inputs)),
      R"j({"name":"Ryzen","util":null,"per_core":null,"clock":4400.0,"temp":48.3,"temp_src":"ACPI (aproximado)"})j");

  inputs.hw_monitor = nullptr;
  inputs.acpi_temp.reset();
  inputs.nominal_mhz.reset();
  // Without a nominal clock the clock key is absent, while temp stays as null.
  EXPECT_EQ(base::json_compact(cpu_block(inputs)),
            R"({"name":"Ryzen","util":null,"per_core":null,"temp":null,)"
            R"("temp_src":"Sin sensor: abre LibreHardwareMonitor"})");
}

}  // namespace
}  // namespace vq::engine
