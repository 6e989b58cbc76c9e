#include "engine/hitch_match.h"

#include <gtest/gtest.h>

namespace vq::engine {
namespace {

using base::Json;

constexpr double kT0 = 1'700'000'000;

TEST(HitchMatch, CountsFromThirtySecondsOnOneServer) {
  HitchTracker tracker;
  const Json server = "203.0.113.7";
  EXPECT_TRUE(update_hitch_match(tracker, server, 4, kT0).is_null());
  EXPECT_TRUE(
      update_hitch_match(tracker, server, 6, kT0 + 29).is_null());  // hitches while settling do not count
  EXPECT_EQ(update_hitch_match(tracker, server, 6, kT0 + 30), (Json{{"n", 0}, {"rate", 0.0}}));
  EXPECT_EQ(update_hitch_match(tracker, server, 16, kT0 + 90), (Json{{"n", 10}, {"rate", 10.0}}));
  EXPECT_EQ(update_hitch_match(tracker, server, 16, kT0 + 150), (Json{{"n", 10}, {"rate", 5.0}}));
  // Reset frame statistics give a lower total: the count does not go below 0.
  EXPECT_EQ(update_hitch_match(tracker, server, 2, kT0 + 151)["n"], 0);
}

TEST(HitchMatch, AServerBrieflyOutOfSightKeepsItsCountAndAnotherRestartsIt) {
  HitchTracker tracker;
  update_hitch_match(tracker, "a", 0, kT0);
  update_hitch_match(tracker, "a", 0, kT0 + 50);
  // Up to 20 s without a server value the count goes on; `last_seen` stays where it was.
  EXPECT_EQ(update_hitch_match(tracker, "", 1, kT0 + 70)["n"], 1);
  EXPECT_TRUE(update_hitch_match(tracker, Json::object(), 1, kT0 + 70.5).is_null());
  EXPECT_FALSE(tracker.tracked_server);

  HitchTracker other;
  update_hitch_match(other, "a", 5, kT0 + 100);
  EXPECT_TRUE(update_hitch_match(other, "b", 7, kT0 + 200).is_null());  // a new server starts over
  EXPECT_EQ(other.base_hitches, 7u);
  EXPECT_EQ(update_hitch_match(other, "b", 9, kT0 + 230), (Json{{"n", 2}, {"rate", 2.0}}));
}

}  // namespace
}  // namespace vq::engine
