#include "core/held_key.h"

#include <gtest/gtest.h>

#include <set>

namespace vq::core {
namespace {

// The release timers a hotkey thread has running, as the system would count them.
struct Timers {
  std::set<TimerId> running;
  TimerId next = 1;
  HeldKeyTimers hooks() {
    return {[this] {
              running.insert(next);
              return next++;
            },
            [this](TimerId timer) { running.erase(timer); }};
  }
};

TEST(HeldKey, RepeatsOfAHeldKeyAreOnePressAndTheWatchKeepsOneTimer) {
  Timers timers;
  {
    HeldKey held(timers.hooks());
    EXPECT_TRUE(held.pressed(true));
    EXPECT_FALSE(held.pressed(true)) << "the keyboard's auto-repeat";
    EXPECT_EQ(timers.running.size(), 1u);
    // Let go and pressed again between two looks of the timer: a new press, on the one timer.
    EXPECT_TRUE(held.pressed(false));
    EXPECT_TRUE(held.pressed(false));
    EXPECT_EQ(timers.running, std::set<TimerId>{held.timer()});
    held.timer_fired(held.timer() + 100, false);
    EXPECT_EQ(timers.running.size(), 1u) << "another timer's message";
    held.timer_fired(held.timer(), true);
    EXPECT_EQ(timers.running.size(), 1u) << "still held";
    held.timer_fired(held.timer(), false);
    EXPECT_TRUE(timers.running.empty()) << "released";
    EXPECT_TRUE(held.pressed(true));
  }
  EXPECT_TRUE(timers.running.empty()) << "the thread's end stops its timer";
}

}  // namespace
}  // namespace vq::core
