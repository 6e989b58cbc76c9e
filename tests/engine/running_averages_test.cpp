/*
 * Checks two running averages that are updated in place: CPU load per process, which moves a tenth
 * of the way to each new reading, and a clock, which moves a twentieth.
 */
#include "engine/running_averages.h"

#include <gtest/gtest.h>

namespace vq::engine {
namespace {

using base::Json;

TEST(CpuAverages, FollowTheReadingsAndForgetVanishedProcesses) {
  std::unordered_map<std::uint32_t, double> averages{{1, 10}, {2, 50}};
  // Process 1 goes to 10 + (20 − 10) / 10 = 11 and process 3 starts at its first reading. Process
  // 2 is dropped, so ended processes do not pile up.
  update_cpu_averages(averages, {{1, 20}, {3, 7}});
  EXPECT_EQ(averages, (std::unordered_map<std::uint32_t, double>{{1, 11}, {3, 7}}));
  update_cpu_averages(averages, {});
  EXPECT_TRUE(averages.empty());
}

TEST(ClockAverage, StartsAtTheFirstClockAndMovesATwentiethOfTheWay) {
  std::optional<double> average;
  const Json first = 1800, second = 1500, zero = 0, text = "1500";
  update_clock_average(average, &zero);
  update_clock_average(average, nullptr);
  EXPECT_FALSE(average);
  update_clock_average(average, &first);
  EXPECT_EQ(average, 1800.0);
  // 1800 + (1500 − 1800) / 20 = 1785.
  update_clock_average(average, &second);
  EXPECT_EQ(average, 1785.0);
  update_clock_average(average, &text);
  EXPECT_EQ(average, 1785.0);
}

}  // namespace
}  // namespace vq::engine
