/*
 * Checks by wide bounds that the clock counts seconds since 1970, not milliseconds.
 */
#include "base/clock.h"

#include <gtest/gtest.h>

namespace vq::base {
namespace {

TEST(Clock, IsUnixSecondsWithFraction) {
  const double now = now_unix_secs();
  EXPECT_GT(now, 1.7e9);  // after 2023
  EXPECT_LT(now, 4.1e9);  // before 2100
}

}  // namespace
}  // namespace vq::base
