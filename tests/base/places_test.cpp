/*
 * Checks a limit on how many holders there may be at once. A Place asks a shared Places for a slot
 * when it is made, converts to true if it got one, and gives it back when its scope ends.
 */
#include "base/places.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

namespace vq::base {
namespace {

TEST(Places, OnlyTheCountIsHeldAndAPlaceComesBackAtTheEndOfItsScope) {
  Places places(2);
  // The optional lets the test end this place early with reset, while second keeps its own until
  // the end of the test.
  std::optional<Place> first(std::in_place, places);
  const Place second(places);
  EXPECT_TRUE(*first);
  EXPECT_TRUE(second);
  {
    // This block ends the refused place before the count is read. If it gave back a slot it never
    // had, the count would be 1 instead of 2.
    const Place third(places);
    EXPECT_FALSE(third);
  }
  EXPECT_EQ(places.taken(), 2);  // a refused place takes nothing
  first.reset();
  const Place again(places);
  EXPECT_TRUE(again);
}

// Many threads asking at once never hold more than the count, and every place comes back.
TEST(Places, ThreadsAskingAtOnceNeverHoldMoreThanTheCount) {
  Places places(3);
  std::atomic<int> holding{0};
  std::atomic<int> most{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 2000; ++i) {
        const Place place(places);
        if (!place) continue;
        const int now = ++holding;
        // Raises the shared maximum to this thread's count. When another thread changes it first,
        // the failed exchange loads the new value into seen, and the loop stops as soon as that is
        // no smaller.
        for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {
        }
        // The count goes down while the place is still held. If it went down after the release,
        // another thread could get in first and the test would count 4 holders where there are
        // only 3.
        --holding;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_LE(most.load(), 3);
  // The upper bound alone would also pass if each request were refused.
  EXPECT_GE(most.load(), 1);
  EXPECT_EQ(places.taken(), 0);
}

}  // namespace
}  // namespace vq::base
