#include "frames/frames_snapshot.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "frame_fixtures.h"
#include "frames/frame_windows.h"

namespace vq::frames {
namespace {

using base::Json;
using testing::push_frames;

TEST(FramesSnapshot, NotLiveWithFewOrStaleFrames) {
  FrameHub hub;
  double now = push_frames(hub, 9, 10, 0);
  Json nine = frames_snapshot(hub, now);
  EXPECT_EQ(nine["active"], false);
  EXPECT_EQ(nine["session"]["frames"], 9u);
  EXPECT_EQ(nine.size(), 2u);

  now = push_frames(hub, 1, 10, now);
  EXPECT_EQ(frames_snapshot(hub, now + 2.6)["active"], false);
  EXPECT_FALSE(hub.stats.lock()->baseline);
  EXPECT_EQ(frames_snapshot(hub, now + 1)["active"], true);
  EXPECT_EQ(hub.stats.lock()->baseline, 10.0);
}

TEST(FramesSnapshot, LiveFiguresInTheirOrder) {
  FrameHub hub;
  ParsedRow shape;
  shape.gb = 9;
  shape.cb = 4;
  shape.mode = "Hardware: Independent Flip";
  const double now = push_frames(hub, 2'000, 10, 0, shape);
  const Json snap = frames_snapshot(hub, now);
  std::vector<std::string> keys;
  for (const auto& [key, value] : snap.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"active", "now", "avg10", "ft_now", "ft_med", "ft_spark",
                                            "bottleneck", "cpu_busy_ms", "cpu_wait_ms", "gpu_busy_ms",
                                            "gpu_queue_ms", "present_mode", "pc_latency", "stutters_min",
                                            "session", "low1", "low01", "flu_win"}));
  EXPECT_DOUBLE_EQ(snap["now"].get<double>(), 100);
  EXPECT_DOUBLE_EQ(snap["ft_med"].get<double>(), 10);
  EXPECT_EQ(snap["ft_spark"].size(), 100u);
  EXPECT_EQ(snap["bottleneck"]["who"], "gpu");
  EXPECT_EQ(snap["present_mode"]["level"], "green");
  EXPECT_TRUE(snap["pc_latency"].is_null());
  EXPECT_TRUE(snap["cpu_wait_ms"].is_null());
  EXPECT_DOUBLE_EQ(snap["flu_win"]["stab"].get<double>(), 100);
}

TEST(FramesSnapshot, ShortRingsGiveWholeRingWindowsAndNoLows) {
  FrameHub hub;
  const double now = push_frames(hub, 20, 20, 0);  // 0.4 s of frames
  const Json snap = frames_snapshot(hub, now);
  EXPECT_DOUBLE_EQ(snap["now"].get<double>(), 50);
  EXPECT_FALSE(snap.contains("low1"));
  EXPECT_FALSE(snap.contains("flu_win"));
  EXPECT_EQ(snap["ft_spark"].size(), 20u);
}

// One spike in the last second of a game at 100 FPS: the second's FPS counts it, while the rank of
// the 1 % low among the newest hundred frames steps over it. The low stops at the FPS beside it.
TEST(FramesSnapshot, TheLowsNeverReadAboveTheFpsOfTheSecond) {
  FrameHub hub;
  double now = push_frames(hub, 400, 10, 0);
  push_frame(hub, testing::row_ft(120), now += 0.12);
  const Json snap = frames_snapshot(hub, now);
  EXPECT_DOUBLE_EQ(snap["now"].get<double>(), 89);  // 120 ms and 88 frames of 10 ms
  EXPECT_DOUBLE_EQ(snap["low1"].get<double>(), 89);
  EXPECT_DOUBLE_EQ(snap["low01"].get<double>(), 1000.0 / 120);
  // The minute's steadiness has the same bound: its low is at most its average.
  EXPECT_DOUBLE_EQ(snap["flu_win"]["stab"].get<double>(), 100);
}

TEST(FrameWindows, DurationWindowAndMedian) {
  const std::vector<double> ft{5, 400, 300, 300, 500};
  EXPECT_EQ(duration_window(ft, 1'000), 3u);  // 500 + 300 + 300 is the first sum to reach 1,000
  EXPECT_EQ(duration_window(ft, 800), 2u);
  EXPECT_EQ(duration_window(ft, 10'000), 5u);
  EXPECT_EQ(median_of(std::vector<double>{}), 0);
  EXPECT_EQ(median_of(std::vector<double>{3, 1, 2}), 2);
  EXPECT_EQ(median_of(std::vector<double>{4, 1, 2, 3}), 2.5);
}

TEST(FrameWindows, LiveLowsTakeTheirRanks) {
  EXPECT_FALSE(live_lows(std::vector<double>(29, 10)));
  // 1,000 frames: the 0.1 % low is the 1,000th smallest frame (⌈999.0000000000001⌉), not the 999th.
  std::vector<double> ft(1'000, 10);
  ft[0] = 50;
  ft[1] = 40;
  const auto lows = live_lows(ft);
  ASSERT_TRUE(lows);
  EXPECT_DOUBLE_EQ(lows->second, 1000.0 / 50);
  EXPECT_DOUBLE_EQ(lows->first, 1000.0 / 10);
}

TEST(FramesSnapshot, SparklineBucketsTakeTheSlowestFrame) {
  FrameHub exact;
  double now = push_frames(exact, 100, 40, 0);  // exactly 4 s
  EXPECT_EQ(frames_snapshot(exact, now)["ft_spark"].size(), 100u);

  FrameHub over;
  now = push_frames(over, 100, 19.9, 0);
  push_frame(over, testing::row_ft(33.333), now += 0.0333);
  now = push_frames(over, 101, 19.9, now);
  const Json spark = frames_snapshot(over, now)["ft_spark"];
  ASSERT_EQ(spark.size(), 100u);
  EXPECT_EQ(std::count(spark.begin(), spark.end(), Json(33.33)), 1);
  EXPECT_EQ(spark[0], 19.9);
}

}  // namespace
}  // namespace vq::frames
