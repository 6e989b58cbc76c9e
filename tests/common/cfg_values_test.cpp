/*
 * Pins how setting values are read and written as text: reducing them to a bare word, telling on
 * from off, parsing or extracting numbers, and formatting numbers and facts for display. Most
 * tests are tables of input and expected result, and a failure prints the entry concerned. Many
 * entries are edge cases whose exact result is the rule itself.
 */
#include "common/cfg_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vq::common {
namespace {

using base::Json;

TEST(CfgValues, NormalizesTheWordForm) {
  // Trimming, removing quotes and lower-casing come along with dropping a "quality" prefix or a
  // leading number, but only if a word follows: "3 HIGH" gives "high", while "3   " keeps its 3
  // and "2 3" stays whole. Wide and non-breaking spaces count as spaces, and accented capitals are
  // lowered too.
  const std::pair<const char*, const char*> cases[] = {
      {"  \"Quality_Balanced\"  ", "balanced"},
      {"3 HIGH", "high"},
      {"3   ", "3"},
      {"\"\"", ""},
      {"2 3", "2 3"},
      {"2x", "2x"},
      {"Quality", "quality"},
      {"qualityx", "qualityx"},
      {"quality ", "quality"},
      {"\u00a0ÉPICO\u3000", "épico"},
      {"2\u2003balanced", "balanced"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(normalize_cfg_value(text), expected) << text;
}

// Numbers above zero are on and any zero is off, even "-0", while "-1" and "nan" are neither. Some
// words match by their beginning, such as "offline", but "no" must stand alone, so "no thanks" is
// neither. Callers cannot take "not on" as off.
TEST(CfgValues, TellsOnFromOff) {
  // text, on, off: no text is both, and many are neither.
  const std::tuple<const char*, bool, bool> cases[] = {
      {"On", true, false},         {"1", true, false},
      {"0.5", true, false},        {"Enabled (boost)", true, false},
      {"one", true, false},        {"yes", true, false},
      {"0", false, true},          {"0.0", false, true},
      {"-0", false, true},         {"Off", false, true},
      {"offline", false, true},    {"Disabled_Always", false, true},
      {"None", false, true},       {"no", false, true},
      {"no thanks", false, false}, {"-1", false, false},
      {"low", false, false},       {"", false, false},
      {"nan", false, false},
  };
  for (const auto& [text, on, off] : cases) {
    EXPECT_EQ(cfg_value_is_on(text), on) << text;
    EXPECT_EQ(cfg_value_is_off(text), off) << text;
  }
}

TEST(CfgValues, ParsesWholeNumbers) {
  // Underscores between digits are skipped, and a number too large for a double becomes infinity
  // and is not refused.
  const std::pair<const char*, double> found[] = {
      {" 2.5 ", 2.5},
      {"1e3", 1000},
      {"1_000", 1000},
      {"1__0", 10},
      {"+5", 5},
      {".5", 0.5},
      {"5.", 5},
      {"-Infinity", -std::numeric_limits<double>::infinity()},
      {"INF", std::numeric_limits<double>::infinity()},
      {"1e400", std::numeric_limits<double>::infinity()},
  };
  for (const auto& [text, expected] : found) {
    const auto number = parse_cfg_number(text);
    ASSERT_TRUE(number.has_value()) << text;
    EXPECT_EQ(*number, expected) << text;
  }
  const auto nan = parse_cfg_number("-nan");
  ASSERT_TRUE(nan.has_value());
  // NaN is unequal even to itself, so it cannot go into the table above.
  EXPECT_TRUE(std::isnan(*nan));
  // The whole text must be a number: a unit, a decimal comma, a hexadecimal prefix, a second sign
  // or an underscore at either end gives no value.
  for (const char* text : {"", "   ", "_5", "5_", "0x10", "1,5", "12 fps", "+-5", "nan(1)", "--1"})
    EXPECT_FALSE(parse_cfg_number(text).has_value()) << text;
}

TEST(CfgValues, ExtractsTheFirstNumber) {
  // Here the number may stand anywhere, but it must start with a digit or a minus followed by one.
  // So ".5" gives 5 and not 0.5, "--2" gives -2, and "1.2.3" stops at 1.2.
  const std::pair<const char*, double> found[] = {
      {"144.5 Hz", 144.5}, {"x-3.5", -3.5}, {"1.2.3", 1.2}, {"5.", 5}, {".5", 5}, {"a-1", -1}, {"--2", -2},
  };
  for (const auto& [text, expected] : found) EXPECT_EQ(extract_cfg_number(text), expected) << text;
  for (const char* text : {"a-b", "", "-", "x."}) EXPECT_FALSE(extract_cfg_number(text).has_value()) << text;
}

TEST(CfgValues, FormatsSixSignificantDigits) {
  // The exponent form starts at seven whole digits, where 1234567 is rounded to 1.23457e+06, and
  // below 0.0001. Negative zero keeps its sign.
  const std::pair<double, const char*> cases[] = {
      {0.85, "0.85"},
      {100, "100"},
      {0.0001, "0.0001"},
      {0.00012345, "0.00012345"},
      {-2.5, "-2.5"},
      {123456, "123456"},
      {1234567, "1.23457e+06"},
      {0.00001, "1e-05"},
      {0.0, "0"},
      {-0.0, "-0"},
      {1e100, "1e+100"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
      {std::nan(""), "nan"},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(format_cfg_number(value), expected) << expected;
}

TEST(CfgValues, WritesTheDisplayTextOfFacts) {
  // Unlike format_cfg_number, this keeps whole numbers and decimals apart: 8 stays "8" but 8.0 is
  // "8.0". Text appears without quotes, while lists and objects become compact JSON with their
  // keys in insertion order.
  const std::pair<Json, const char*> cases[] = {
      {nullptr, "None"},
      {true, "True"},
      {false, "False"},
      {8, "8"},
      {8.0, "8.0"},
      {-0.0, "-0.0"},
      {0.85, "0.85"},
      {1e16, "1e+16"},
      {1.5e-05, "1.5e-05"},
      {0.0001, "0.0001"},
      {"Ultra", "Ultra"},
      {Json::array({"a", "b"}), "[\"a\",\"b\"]"},
      {Json{{"b", 1}, {"a", Json::array()}}, "{\"b\":1,\"a\":[]}"},
      {std::numeric_limits<double>::infinity(), "inf"},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(cfg_value_text(&value), expected) << expected;
  // A null pointer, meaning that the fact is absent, reads the same as a JSON null.
  EXPECT_EQ(cfg_value_text(nullptr), "None");
}

TEST(CfgValues, TellsWhetherAFactIsSet) {
  // Zero and emptiness of any kind count as not set. The text "0" is set because it is not empty,
  // and so are a list holding a zero and NaN.
  for (const Json& value :
       {Json(nullptr), Json(false), Json(0), Json(-0.0), Json(""), Json::array(), Json::object()})
    EXPECT_FALSE(cfg_value_truthy(&value)) << value.type_name();
  for (const Json& value : {Json(true), Json(0.1), Json("0"), Json::array({0}), Json(std::nan(""))})
    EXPECT_TRUE(cfg_value_truthy(&value)) << value.type_name();
  EXPECT_FALSE(cfg_value_truthy(nullptr));
}

}  // namespace
}  // namespace vq::common
