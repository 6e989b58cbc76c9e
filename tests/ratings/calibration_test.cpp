/*
 * Pins how calibration JSON becomes a GPU and a CPU factor, and how a list of measured ratios
 * becomes one bounded factor.
 */
#include "ratings/calibration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/json.h"

namespace vq::ratings {
namespace {

using base::Json;

TEST(CalibrationFactors, NumbersUnderGpuAndCpu) {
  const std::tuple<Json, double, double> cases[] = {
      {Json({{"gpu", 1.2}}), 1.2, 1.0},
      {Json({{"gpu", "1.2"}, {"cpu", 0}}), 1.0, 0.0},
      {Json({{"gpu", -2}, {"cpu", 1.1}}), -2.0, 1.1},
      {Json::object(), 1.0, 1.0},
      {Json(nullptr), 1.0, 1.0},
      {Json(0), 1.0, 1.0},
      {Json::array({1.2, 1.3}), 1.0, 1.0},
  };
  for (const auto& [value, gpu, cpu] : cases) {
    // Numbers pass through unclamped, even -2 and 0. A missing key, a string or a value that is
    // not an object leaves the neutral 1.0.
    const Calibration factors = calibration_factors(&value);
    EXPECT_EQ(factors.gpu, gpu);
    EXPECT_EQ(factors.cpu, cpu);
  }
  EXPECT_EQ(calibration_factors(nullptr).gpu, 1.0);
}

// The first row sorts to 0.5, 0.9, 1.3, 2.0, and index 4 / 2 gives 1.3. Results stay within 0.7 to
// 1.4.
TEST(CalibrationMedian, UpperMiddleClampedToThreeDecimals) {
  const std::pair<std::vector<double>, double> cases[] = {
      {{1.3, 0.5, 0.9, 2.0}, 1.3},
      {{2.0, 3.0}, 1.4},
      {{0.8, 1.2}, 1.2},
      {{2.5}, 1.4},
      {{0.5}, 0.7},
      {{}, 1.0},
      {{1.23456}, 1.235},
      {{0.95, 0.9, 1.1}, 0.95},
      {{std::nan(""), 1.1}, 1.1},
      {{std::numeric_limits<double>::infinity()}, 1.4},
  };
  for (const auto& [ratios, median] : cases) EXPECT_EQ(calibration_median(ratios), median) << ratios.size();
}

}  // namespace
}  // namespace vq::ratings
