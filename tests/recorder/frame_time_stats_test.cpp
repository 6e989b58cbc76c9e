#include "recorder/frame_time_stats.h"

#include <gtest/gtest.h>

#include <vector>

namespace vq::recorder {
namespace {

using base::Json;
using Series = std::vector<std::optional<double>>;

Json stats_of(const std::vector<double>& ft, const Series& gb = {}, const Series& il = {}) {
  return frame_time_stats(ft, gb, il);
}

std::vector<std::string> keys_of(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

TEST(FrameTimeStats, TenFramesAreTheLeastThatCount) {
  EXPECT_TRUE(stats_of(std::vector<double>(9, 16)).is_null());
  const Json s = stats_of(std::vector<double>(10, 16));
  EXPECT_EQ(keys_of(s), (std::vector<std::string>{
                            "version",  "frames",     "duration",        "fps_avg",  "fps_max",   "fps_p99",
                            "fps_p95",  "fps_median", "fps_p5",          "fps_low1", "fps_low02", "fps_low01",
                            "fps_min",  "ft_avg",     "ft_median",       "ft_p99",   "ft_max",    "ft_stdev",
                            "stutters", "hitches",    "stutter_time_pct"}));
  EXPECT_EQ(s["version"], 6);
  EXPECT_EQ(s["frames"], 10);
  EXPECT_DOUBLE_EQ(s["duration"].get<double>(), 0.16);
  EXPECT_DOUBLE_EQ(s["fps_avg"].get<double>(), 62.5);
  // No second was filled, so the extremes fall back on the percentile and the longest frame.
  EXPECT_DOUBLE_EQ(s["fps_max"].get<double>(), 62.5);
  EXPECT_DOUBLE_EQ(s["fps_min"].get<double>(), 62.5);
  EXPECT_EQ(s["stutters"], 0);
  EXPECT_EQ(s["hitches"], 0);
  EXPECT_DOUBLE_EQ(s["stutter_time_pct"].get<double>(), 0);
  EXPECT_DOUBLE_EQ(s["ft_stdev"].get<double>(), 0);
}

TEST(FrameTimeStats, ZeroFrameTimesWriteNullNotInfinity) {
  const Json s = stats_of(std::vector<double>(10, 0));
  EXPECT_TRUE(s["fps_avg"].is_null());
  EXPECT_TRUE(s["fps_low1"].is_null());
  EXPECT_TRUE(s["stutter_time_pct"].is_null());
  EXPECT_DOUBLE_EQ(s["duration"].get<double>(), 0);
}

TEST(FrameTimeStats, StutterThresholdAndHitchFloorFollowTheMedian) {
  struct Case {
    double median;
    double extra;
    int stutters;
    int hitches;
  };
  // Median 10: stutters above 25 ms, hitches from 50 ms. Median 4: above 12 ms, from 50 ms.
  // A frame of 700 ms or more is a stutter but never a hitch.
  const Case cases[] = {{10, 25, 0, 0},  {10, 25.5, 1, 0}, {10, 50, 1, 1},  {10, 699, 1, 1},
                        {10, 700, 1, 0}, {4, 12, 0, 0},    {4, 12.5, 1, 0}, {4, 49, 1, 0}};
  for (const Case& c : cases) {
    std::vector<double> ft(20, c.median);
    ft[7] = c.extra;
    const Json s = stats_of(ft);
    EXPECT_EQ(s["stutters"], c.stutters) << c.median << " " << c.extra;
    EXPECT_EQ(s["hitches"], c.hitches) << c.median << " " << c.extra;
  }
  std::vector<double> ft(20, 10);
  ft[3] = 100;
  EXPECT_DOUBLE_EQ(stats_of(ft)["stutter_time_pct"].get<double>(), 100.0 * 100 / 290);
}

TEST(FrameTimeStats, LowsTakeTheirRanks) {
  // Frame i lasts 1 + i/1000 ms, so the k-th smallest is 1 + (k-1)/1000.
  std::vector<double> ft;
  for (int i = 999; i >= 0; --i) ft.push_back(1 + i / 1000.0);
  const Json s = stats_of(ft);
  EXPECT_DOUBLE_EQ(s["fps_low01"].get<double>(), 1000 / (1 + 999 / 1000.0));
  EXPECT_DOUBLE_EQ(s["fps_low02"].get<double>(), 1000 / (1 + 997 / 1000.0));
  EXPECT_DOUBLE_EQ(s["fps_low1"].get<double>(), 1000 / (1 + 989 / 1000.0));
  EXPECT_DOUBLE_EQ(s["ft_max"].get<double>(), 1.999);

  std::vector<double> two(2000, 5);
  two[0] = 6;  // the longest frame is rank 2000, which 0.1 % low (rank 1999) does not reach
  EXPECT_DOUBLE_EQ(stats_of(two)["fps_low01"].get<double>(), 200);
}

TEST(FrameTimeStats, PercentilesInterpolate) {
  const std::vector<double> sorted{10, 20, 30, 40};
  EXPECT_DOUBLE_EQ(interpolated_percentile(sorted, 50), 25);
  EXPECT_DOUBLE_EQ(interpolated_percentile(sorted, 99), 39.7);
  EXPECT_DOUBLE_EQ(interpolated_percentile(sorted, 100), 40);
  EXPECT_DOUBLE_EQ(interpolated_percentile(sorted, 0), 10);
}

TEST(FrameTimeStats, PerSecondValuesGiveTheExtremes) {
  // 100 frames of 10 ms (100 FPS), then 50 of 20 ms (50 FPS), then an unfinished run of 1 ms frames.
  std::vector<double> ft(100, 10);
  ft.insert(ft.end(), 50, 20);
  ft.insert(ft.end(), 30, 1);
  const Json s = stats_of(ft);
  EXPECT_DOUBLE_EQ(s["fps_max"].get<double>(), 100);
  EXPECT_DOUBLE_EQ(s["fps_min"].get<double>(), 50);

  // Nine frames of a ninth of a second fill one exactly, though a plain running sum of them falls
  // short of 1000 ms and would run on into the next frames.
  std::vector<double> ninths(9, 1000.0 / 9);
  ninths.insert(ninths.end(), 10, 10);
  const Json exact = stats_of(ninths);
  EXPECT_DOUBLE_EQ(exact["fps_max"].get<double>(), 9);
  EXPECT_DOUBLE_EQ(exact["fps_min"].get<double>(), 9);
}

TEST(FrameTimeStats, GpuBusyNeedsMoreThanHalfTheFrames) {
  const std::vector<double> ft(10, 10);
  Series half(10);
  for (int i = 0; i < 5; ++i) half[i] = 9;
  const Json without = stats_of(ft, half);
  EXPECT_FALSE(without.contains("gpu_bound_pct"));
  EXPECT_FALSE(without.contains("gpu_busy_avg"));

  Series more = half;
  more[5] = 5;  // 9/10 is bound, 5/10 is not
  const Json with = stats_of(ft, more);
  EXPECT_DOUBLE_EQ(with["gpu_bound_pct"].get<double>(), 500.0 / 6);
  EXPECT_DOUBLE_EQ(with["gpu_busy_avg"].get<double>(), 50.0 / 6);

  // A longer series than the frames is cut at the frames.
  Series longer(30, 9.0);
  EXPECT_DOUBLE_EQ(stats_of(ft, longer)["gpu_busy_avg"].get<double>(), 9);
}

TEST(FrameTimeStats, InputLagOfThePresentValues) {
  const std::vector<double> ft(10, 10);
  const Series il{30, std::nullopt, 10, 20, std::nullopt};
  const Json s = stats_of(ft, {}, il);
  EXPECT_EQ(keys_of(s).back(), "il_max");
  EXPECT_DOUBLE_EQ(s["il_avg"].get<double>(), 20);
  EXPECT_DOUBLE_EQ(s["il_median"].get<double>(), 20);
  EXPECT_DOUBLE_EQ(s["il_p99"].get<double>(), 29.8);
  EXPECT_DOUBLE_EQ(s["il_max"].get<double>(), 30);
  EXPECT_FALSE(stats_of(ft, {}, Series(10)).contains("il_avg"));
}

}  // namespace
}  // namespace vq::recorder
