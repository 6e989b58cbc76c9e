/*
 * Checks the statistics and the number formatting whose results have to match Python's. The small
 * cases show each rule with values that can be worked out by hand: population deviation,
 * compensated summing, a median that keeps the JSON type, and trimmed decimals. The two table
 * tests then compare mean_stdev and fmt_number with results taken from Python through
 * text_cases().
 */
#include "base/stats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "base/number_text.h"
#include "text_cases.h"

namespace vq::base {
namespace {

TEST(MeanStdev, IsThePopulationDeviation) {
  // The mean is 5 and the squared deviations add up to 32; 32 / 8 = 4, whose root is 2. Dividing
  // by 7, as for a sample, would give about 2.14.
  const std::vector<double> values{2, 4, 4, 4, 5, 5, 7, 9};
  EXPECT_EQ(mean_stdev(values), 2.0);
  const std::vector<double> four{1, 2, 3, 4};
  EXPECT_DOUBLE_EQ(mean_stdev(four), std::sqrt(1.25));
  const std::vector<double> one{5};
  // Dividing by the count less one would be 0 / 0 here.
  EXPECT_EQ(mean_stdev(one), 0.0);
}

TEST(MeanStdev, NonFiniteValuesGiveANonFiniteResult) {
  const std::vector<double> values{1, std::numeric_limits<double>::quiet_NaN()};
  EXPECT_FALSE(std::isfinite(mean_stdev(values)));
  const std::vector<double> infinite{1, std::numeric_limits<double>::infinity()};
  EXPECT_FALSE(std::isfinite(mean_stdev(infinite)));
}

TEST(CompensatedSum, KeepsSmallTermsBesideLargeOnes) {
  // Doubles near 1e16 are 2 apart, so 1e16 + 1 falls back to 1e16 and the 1 survives only in the
  // compensation.
  const std::vector<double> values{1e16, 1, -1e16};
  EXPECT_EQ(compensated_sum(values), 1.0);
  // The plain loop proves that these values do lose the small term without compensation.
  double plain = 0;
  for (const double x : values) plain += x;
  EXPECT_EQ(plain, 0.0);
}

TEST(CompensatedSum, DropsAnOverflowedCompensation) {
  const double big = std::numeric_limits<double>::max();
  const std::vector<double> values{big, big};
  // Once the sum has overflowed the compensation is not finite either, and adding it would turn
  // the infinity into NaN.
  EXPECT_TRUE(std::isinf(compensated_sum(values)));
}

TEST(PyMedian, OddCountKeepsTheMiddleElement) {
  const Json three = Json::array({3, 1, 2});
  const Json median = py_median(three);
  // The middle element comes back as it was listed, so an integer stays an integer and, below, 2.0
  // stays a double.
  EXPECT_TRUE(median.is_number_integer());
  EXPECT_EQ(median, 2);
  const Json doubles = Json::array({3.0, 1, 2.0});
  EXPECT_TRUE(py_median(doubles).is_number_float());
}

TEST(PyMedian, EvenCountGivesADouble) {
  const Json four = py_median(Json::array({1, 2, 3, 4}));
  EXPECT_TRUE(four.is_number_float());
  EXPECT_EQ(four.get<double>(), 2.5);
  const Json two = py_median(Json::array({1, 3}));
  // The mean of 1 and 3 is whole, yet it must stay a double.
  EXPECT_TRUE(two.is_number_float());
  EXPECT_EQ(two.get<double>(), 2.0);
}

TEST(PyMedian, EmptyAndNonNumbers) {
  EXPECT_TRUE(py_median(Json::array()).is_null());
  EXPECT_TRUE(py_median(Json("not a list")).is_null());
  EXPECT_EQ(py_median(Json::array({"x"})), "x");
  // A string counts as 0 when ordering: it sorts before 1 and stays the middle of three.
  EXPECT_EQ(py_median(Json::array({5, "x", 1})), 1);
  // The order is -1, "x", 1, and the middle is returned as the string itself, not as the 0 it was
  // ordered by.
  EXPECT_EQ(py_median(Json::array({-1, "x", 1})), "x");
}

TEST(PyMedian, EvenCountOverflowGivesNull) {
  Json list = Json::array();
  // The two middle values add up to infinity before they are halved, and JSON has no number for
  // that.
  list.push_back(std::numeric_limits<double>::max());
  list.push_back(std::numeric_limits<double>::max());
  EXPECT_TRUE(py_median(list).is_null());
}

TEST(PyMedian, SortIsStable) {
  // 1 and 1.0 are equal values: the first listed stays first, so the middle of [1.0, 1, 0] is 1.0.
  const Json median = py_median(Json::array({1.0, 1, 0}));
  // 1.0 and 1 compare equal as Json, so only the type tells which of them was picked.
  EXPECT_TRUE(median.is_number_float());
}

TEST(FmtNumber, WholeNumbersHaveNoPoint) {
  EXPECT_EQ(fmt_number(42.0), "42");
  EXPECT_EQ(fmt_number(-7.0), "-7");
  EXPECT_EQ(fmt_number(-0.0), "0");
  EXPECT_EQ(fmt_number(999999999999999.0), "999999999999999");
}

TEST(FmtNumber, OtherNumbersHaveAtMostSixDecimals) {
  EXPECT_EQ(fmt_number(2.5), "2.5");
  EXPECT_EQ(fmt_number(0.1), "0.1");
  EXPECT_EQ(fmt_number(3.14159265), "3.141593");
  EXPECT_EQ(fmt_number(1e15), "1000000000000000");
  EXPECT_EQ(fmt_number(1234.0000001), "1234");
  EXPECT_EQ(fmt_number(0.0000004), "0");
  // Not a whole number, so it is cut to six decimals and keeps its sign when the zeros go, unlike
  // -0.0 above.
  EXPECT_EQ(fmt_number(-0.0000004), "-0");
  EXPECT_EQ(fmt_number(-1.25), "-1.25");
}

TEST(FmtNumber, NonFiniteWords) {
  EXPECT_EQ(fmt_number(std::numeric_limits<double>::quiet_NaN()), "NaN");
  EXPECT_EQ(fmt_number(std::numeric_limits<double>::infinity()), "inf");
  EXPECT_EQ(fmt_number(-std::numeric_limits<double>::infinity()), "-inf");
}

TEST(FormatFixed, ExactTiesGoToTheEvenDigit) {
  // 0.125 and 0.375 are exact in binary, so these are true ties: 0.12 keeps the even 2, and 0.375
  // goes up to the even 8.
  EXPECT_EQ(format_fixed(0.125, 2), "0.12");
  EXPECT_EQ(format_fixed(0.375, 2), "0.38");
  EXPECT_EQ(format_fixed(2.5, 0), "2");
  EXPECT_EQ(format_fixed(0.1, 20), "0.10000000000000000555");
  // 301 digits before the point, the point and one decimal: the result must not be cut to a short
  // buffer.
  EXPECT_EQ(format_fixed(1e300, 1).size(), 303u);
}

TEST(FmtNumber, AgreesWithPython) {
  const Json& cases = testing::text_cases()["fmt_number"];
  ASSERT_GT(cases.size(), 3000u);
  for (const Json& entry : cases) {
    const double x = entry[0].get<double>();
    EXPECT_EQ(fmt_number(x), entry[1].get<std::string>()) << entry[0].get<double>();
  }
}

TEST(MeanStdev, AgreesWithTheReferenceInPython) {
  const Json& cases = testing::text_cases()["mean_stdev"];
  ASSERT_GT(cases.size(), 60u);
  for (const Json& entry : cases) {
    std::vector<double> values;
    for (const Json& x : entry[0]) values.push_back(x.get<double>());
    // Exact equality is meant: the summing has to match the reference to the last bit.
    EXPECT_EQ(mean_stdev(values), entry[1].get<double>()) << values.size();
  }
}

}  // namespace
}  // namespace vq::base
