// The tick's frame events: hitches paired with their details in queue order, also across ticks.
#include <gtest/gtest.h>

#include "engine/snapshot_blocks.h"

namespace vq::engine {
namespace {

frames::FrameEvent hitch(std::string text) { return {"hitch", "red", std::move(text)}; }
frames::HitchSample sample(double time) { return frames::HitchSample{.time = time}; }

TEST(EventIntake, HitchesGoWithTheirDetailsAndOtherEventsPassOn) {
  PendingHitches pending;
  TakenEvents taken = sort_frame_events(pending, {sample(1), sample(2)},
                                        {hitch("a"), {"lag", "yellow", "Pico de input lag"}, hitch("b")});
  ASSERT_EQ(taken.hitches.size(), 2u);
  EXPECT_EQ(taken.hitches[0].event.text, "a");
  EXPECT_EQ(taken.hitches[0].sample.time, 1);
  EXPECT_EQ(taken.hitches[1].event.text, "b");
  EXPECT_EQ(taken.hitches[1].sample.time, 2);
  ASSERT_EQ(taken.others.size(), 1u);
  EXPECT_EQ(taken.others[0].kind, "lag");
  EXPECT_TRUE(pending.samples.empty());
  EXPECT_TRUE(pending.events.empty());
}

TEST(EventIntake, AHalfTakenPairWaitsForItsPartner) {
  // The tick took the details just before the reader queued the event of the last one, and the
  // events just after the reader queued both halves of a later hitch.
  PendingHitches pending;
  TakenEvents first = sort_frame_events(pending, {sample(1)}, {});
  EXPECT_TRUE(first.hitches.empty());
  TakenEvents second = sort_frame_events(pending, {}, {hitch("a"), hitch("b")});
  ASSERT_EQ(second.hitches.size(), 1u);
  EXPECT_EQ(second.hitches[0].sample.time, 1);
  TakenEvents third = sort_frame_events(pending, {sample(2)}, {});
  ASSERT_EQ(third.hitches.size(), 1u);
  EXPECT_EQ(third.hitches[0].event.text, "b");
  EXPECT_EQ(third.hitches[0].sample.time, 2);
}

}  // namespace
}  // namespace vq::engine
