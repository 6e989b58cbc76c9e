// A test waiting on work that the code under test does on a thread of its own: the condition is asked
// again every few milliseconds until it holds. The limit is a safety net for a busy machine, far above
// the time the work takes, so a slow run waits longer and only a fault fails.
#pragma once

#include <chrono>
#include <thread>

namespace vq::test {

inline constexpr std::chrono::seconds kBackgroundWorkLimit{60};

// True as soon as `done()` holds; false when it still does not after `limit`.
template <class Condition>
bool eventually(Condition done, std::chrono::milliseconds limit = kBackgroundWorkLimit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace vq::test
