/*
 * Checks two ways of rounding a double to a whole double, which differ in where a tie goes, and
 * the casts that turn a double into an integer without leaving its range. Hand-picked cases fix
 * the ties, the edges of double precision, the infinities and NaN. The last test runs
 * round_half_even over a table of Python's own results from text_cases().
 */
#include "base/rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "base/saturate.h"
#include "text_cases.h"

namespace vq::base {
namespace {

TEST(RoundHalfEven, TiesGoToTheEvenNeighbour) {
  EXPECT_EQ(round_half_even(0.5), 0.0);
  EXPECT_EQ(round_half_even(1.5), 2.0);
  EXPECT_EQ(round_half_even(2.5), 2.0);
  EXPECT_EQ(round_half_even(3.5), 4.0);
  EXPECT_EQ(round_half_even(-2.5), -2.0);
  EXPECT_EQ(round_half_even(-3.5), -4.0);
  EXPECT_EQ(round_half_even(100.5), 100.0);
  EXPECT_EQ(round_half_even(101.5), 102.0);
  // EXPECT_EQ takes -0.0 and 0.0 as equal, so signbit is needed to see that the minus sign
  // survives.
  EXPECT_TRUE(std::signbit(round_half_even(-0.5)));
}

TEST(RoundHalfEven, NonTiesGoToTheNearest) {
  EXPECT_EQ(round_half_even(2.4), 2.0);
  EXPECT_EQ(round_half_even(2.6), 3.0);
  // The largest double below 0.5: adding 0.5 to it rounds up to 1.0, so a floor(x + 0.5) would
  // wrongly give 1.
  EXPECT_EQ(round_half_even(0.49999999999999994), 0.0);
  EXPECT_EQ(round_half_even(-0.49999999999999994), 0.0);
  // Doubles are 1 apart here, so adding 0.5 would itself round up to 2^52 + 2.
  EXPECT_EQ(round_half_even(4503599627370497.0), 4503599627370497.0);  // 2^52 + 1: already whole
  EXPECT_EQ(round_half_even(1e300), 1e300);
}

TEST(RoundHalfEven, NonFiniteStay) {
  EXPECT_TRUE(std::isnan(round_half_even(std::numeric_limits<double>::quiet_NaN())));
  EXPECT_EQ(round_half_even(std::numeric_limits<double>::infinity()),
            std::numeric_limits<double>::infinity());
}

TEST(RoundHalfAway, TiesGoAwayFromZero) {
  EXPECT_EQ(round_half_away(0.5), 1.0);
  EXPECT_EQ(round_half_away(2.5), 3.0);
  EXPECT_EQ(round_half_away(-2.5), -3.0);
  EXPECT_EQ(round_half_away(2.4), 2.0);
}

TEST(Saturate, CutsTowardZero) {
  EXPECT_EQ(saturate_to_i64(59.9), 59);
  EXPECT_EQ(saturate_to_i64(-59.9), -59);
  EXPECT_EQ(saturate_to_u64(3.99), 3u);
}

TEST(Saturate, ClampsToTheRange) {
  constexpr auto i64_max = std::numeric_limits<std::int64_t>::max();
  constexpr auto i64_min = std::numeric_limits<std::int64_t>::min();
  EXPECT_EQ(saturate_to_i64(1e300), i64_max);
  // The literal 2^63 - 1 has no double of its own and becomes 2^63, one past the maximum; a plain
  // cast of it is undefined.
  EXPECT_EQ(saturate_to_i64(9223372036854775807.0), i64_max);  // 2^63 itself
  EXPECT_EQ(saturate_to_i64(-1e300), i64_min);
  EXPECT_EQ(saturate_to_i64(std::numeric_limits<double>::infinity()), i64_max);
  EXPECT_EQ(saturate_to_i64(-std::numeric_limits<double>::infinity()), i64_min);
  EXPECT_EQ(saturate_to_u64(-5.0), 0u);
  EXPECT_EQ(saturate_to_u64(1e30), std::numeric_limits<std::uint64_t>::max());
  // Still in range, so it must convert exactly and not be clamped.
  EXPECT_EQ(saturate_to_u64(18446744073709549568.0), 18446744073709549568u);  // largest double below 2^64
  EXPECT_EQ(saturate_to_i32(3e9), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(saturate_to_u32(-1.0), 0u);
}

TEST(Saturate, NanIsZero) {
  EXPECT_EQ(saturate_to_i64(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(saturate_to_u64(std::numeric_limits<double>::quiet_NaN()), 0u);
}

TEST(RoundHalfEven, AgreesWithPythonsRound) {
  const Json& cases = testing::text_cases()["round_half_even"];
  // Without this an empty table would pass, since the loop would check nothing.
  ASSERT_GT(cases.size(), 3000u);
  for (const Json& entry : cases) {
    const double x = entry[0].get<double>();
    EXPECT_EQ(round_half_even(x), entry[1].get<double>()) << x;
  }
}

}  // namespace
}  // namespace vq::base
