#include "frames/session_summary.h"

#include <gtest/gtest.h>

#include "frame_fixtures.h"

namespace vq::frames {
namespace {

using base::Json;
using testing::push_frames;

std::vector<std::string> keys_of(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

TEST(SessionSummary, NullWithoutFramesAndNoLowsBelowThirty) {
  FrameHub hub;
  EXPECT_TRUE(session_summary(*hub.stats.lock(), 1).is_null());
  push_frames(hub, 29, 10, 0);
  const Json summary = session_summary(*hub.stats.lock(), 1);
  EXPECT_EQ(keys_of(summary), (std::vector<std::string>{"frames", "duration", "stutters", "hitches"}));
  EXPECT_EQ(summary["frames"], 29u);
  EXPECT_DOUBLE_EQ(summary["duration"].get<double>(), 0.29);
}

TEST(SessionSummary, LowsWalkFromTheSlowestFrame) {
  // 100 frames: k1 = 2, k01 = 1. Two frames in the slowest bin reach both ranks on one step, so low1
  // is added first; one slow frame reaches k01 first.
  FrameHub two;
  push_frames(two, 98, 16.67, 0);
  push_frames(two, 2, 200, 10);
  const Json a = session_summary(*two.stats.lock(), 20);
  EXPECT_EQ(keys_of(a),
            (std::vector<std::string>{"frames", "duration", "stutters", "hitches", "avg", "low1", "low01"}));
  EXPECT_DOUBLE_EQ(a["low1"].get<double>(), 1000.0 / 200.025);  // the bin's centre

  FrameHub one;
  push_frames(one, 99, 16.67, 0);
  push_frames(one, 1, 300, 10);
  const Json b = session_summary(*one.stats.lock(), 20);
  EXPECT_EQ(keys_of(b),
            (std::vector<std::string>{"frames", "duration", "stutters", "hitches", "avg", "low01", "low1"}));
  EXPECT_DOUBLE_EQ(b["low01"].get<double>(), 1000.0 / 300);  // an overflow frame counts with its own time
  EXPECT_DOUBLE_EQ(b["low1"].get<double>(), 1000.0 / 16.675);
}

TEST(SessionSummary, CachedForFiveSeconds) {
  FrameHub hub;
  push_frames(hub, 40, 10, 0);
  const Json first = session_summary(*hub.stats.lock(), 100);
  push_frames(hub, 40, 20, 1);
  EXPECT_EQ(session_summary(*hub.stats.lock(), 104), first);
  EXPECT_EQ(session_summary(*hub.stats.lock(), 105)["frames"], 80u);
}

TEST(SessionSummary, AWalkThatEndsEarlyLeavesTheLowOut) {
  // Only 5,000 slow frames keep their times: with 510,000 of them the 1 % rank (5,101) is never reached.
  FrameHub hub;
  push_frames(hub, 510'000, 300, 0);
  const Json summary = session_summary(*hub.stats.lock(), 200'000);
  EXPECT_TRUE(summary.contains("low01"));
  EXPECT_FALSE(summary.contains("low1"));
}

}  // namespace
}  // namespace vq::frames
