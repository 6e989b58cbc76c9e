/*
 * Compares the Python-style output (float text, dumps, the str variants and repr) with exact
 * expected texts, and checks which texts parse_py_json takes. Many expected texts come from the
 * fixture, where each row holds an input and its results. The hand-written cases cover the borders
 * between the forms and the points where the four str functions part ways.
 */
#include "base/py_json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "json_fixture.h"

namespace vq::base {
namespace {

// The fixture gives doubles as the hex digits of their 64 bits. Copying the bits avoids any
// decimal conversion on the way in, so the test depends on the text function alone.
double from_bits(const std::string& hex) {
  const std::uint64_t bits = std::stoull(hex, nullptr, 16);
  double x = 0;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

// The default separators put a blank after each comma and colon; callers pass "," and ":" for the
// compact form.
std::string dumps(const Json& value, std::string_view item = kPyItemSeparator,
                  std::string_view key = kPyKeySeparator) {
  std::string out;
  py_json_dumps(value, item, key, out);
  return out;
}

TEST(PyFloatText, IsPythonReprForEveryFixtureDouble) {
  const Json& floats = testing::py_json_cases().at("floats");
  ASSERT_GT(floats.size(), 1000u);
  for (const Json& row : floats) {
    const auto& hex = row.at(0).get_ref<const std::string&>();
    EXPECT_EQ(py_float_text(from_bits(hex)), row.at(1).get_ref<const std::string&>()) << hex;
  }
}

TEST(PyFloatText, MatchesPythonRepr) {
  EXPECT_EQ(py_float_text(0.0), "0.0");
  EXPECT_EQ(py_float_text(-0.0), "-0.0");
  EXPECT_EQ(py_float_text(1.0), "1.0");
  EXPECT_EQ(py_float_text(100.0), "100.0");
  EXPECT_EQ(py_float_text(0.5), "0.5");
  EXPECT_EQ(py_float_text(0.1), "0.1");
  // The exponent form starts below 0.0001 and at 1e16. So 0.0001 and 1e15 are written in full,
  // 0.00001 becomes 1e-05, and the exponent has a sign and at least two digits.
  EXPECT_EQ(py_float_text(0.0001), "0.0001");
  EXPECT_EQ(py_float_text(0.00001), "1e-05");
  EXPECT_EQ(py_float_text(0.00012), "0.00012");
  EXPECT_EQ(py_float_text(2e-7), "2e-07");
  EXPECT_EQ(py_float_text(123.456), "123.456");
  EXPECT_EQ(py_float_text(1e15), "1000000000000000.0");
  EXPECT_EQ(py_float_text(1e16), "1e+16");
  EXPECT_EQ(py_float_text(1.5e16), "1.5e+16");
  EXPECT_EQ(py_float_text(1e100), "1e+100");
  EXPECT_EQ(py_float_text(5e-324), "5e-324");
  EXPECT_EQ(py_float_text(std::numeric_limits<double>::max()), "1.7976931348623157e+308");
}

TEST(PyJsonDumps, IsPythonsJsonDumpsForEveryFixtureValue) {
  for (const Json& row : testing::py_json_cases().at("dumps")) {
    const auto& text = row.at("text").get_ref<const std::string&>();
    const auto value = parse_json(text);
    ASSERT_TRUE(value.has_value()) << text;
    EXPECT_EQ(dumps(*value, ",", ":"), row.at("compact").get_ref<const std::string&>()) << text;
    EXPECT_EQ(dumps(*value), row.at("spaced").get_ref<const std::string&>()) << text;
    EXPECT_EQ(json_compact(*value), row.at("compact").get_ref<const std::string&>()) << text;
    EXPECT_EQ(json_indented(*value), row.at("indented").get_ref<const std::string&>()) << text;
    // Not all rows have a text for py_str_exact; those without one skip this comparison only.
    if (row.at("exact").is_string()) {
      EXPECT_EQ(py_str_exact(*value), row.at("exact").get_ref<const std::string&>()) << text;
    }
    // The reader takes the UTF-8 form as well as the escaped one.
    EXPECT_EQ(parse_json(row.at("compact").get_ref<const std::string&>()), value) << text;
  }
}

TEST(PyJsonDumps, WritesAsPythonDumps) {
  Json value = Json::object();
  value["a"] = Json::array({1, 2.0, "x"});
  EXPECT_EQ(dumps(value), R"({"a": [1, 2.0, "x"]})");
  EXPECT_EQ(dumps(value, ",", ":"), R"({"a":[1,2.0,"x"]})");
  EXPECT_EQ(dumps(Json::array()), "[]");
  EXPECT_EQ(dumps(Json::object()), "{}");
  EXPECT_EQ(dumps(Json(60)), "60");
  EXPECT_EQ(dumps(Json(60.0)), "60.0");
  EXPECT_EQ(dumps(Json(-7)), "-7");
  EXPECT_EQ(dumps(Json(std::numeric_limits<std::uint64_t>::max())), "18446744073709551615");
}

TEST(PyJsonDumps, AppendsToTheCallersText) {
  std::string out = "x=";
  py_json_dumps(Json::array({1}), ",", ":", out);
  EXPECT_EQ(out, "x=[1]");
}

TEST(PyJsonEscape, EscapesOnlyWhatPythonEscapes) {
  std::string out;
  py_json_escape("ñ\t\x1f\x7f\"\\/\b\f\n\r", out);
  EXPECT_EQ(out, "\"ñ\\t\\u001f\x7f\\\"\\\\/\\b\\f\\n\\r\"");
  out.clear();
  py_json_escape(std::string_view("a\0b", 3), out);
  EXPECT_EQ(out, "\"a\\u0000b\"");
  out.clear();
  py_json_escape("😀", out);
  EXPECT_EQ(out, "\"😀\"");
}

TEST(PyJsonEscape, WritesBytesThatAreNotUtf8AsReplacementCharacters) {
  std::string out;
  // The literal is in two pieces because b is a hex digit: written together, \xFFb would be read
  // as a single escape.
  py_json_escape(
      "a\xFF"
      "b\xC3",
      out);
  EXPECT_EQ(out,
            "\"a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD\"");
}

TEST(PyStr, GivesPythonStrForEachKind) {
  // All four variants must agree on these simple kinds; they differ only for the doubles, large
  // integers and containers tested further down.
  for (auto* str : {&py_str, &py_str_plain, &py_str_pad, &py_str_exact}) {
    EXPECT_EQ(str(Json(nullptr)), "None");
    EXPECT_EQ(str(Json(true)), "True");
    EXPECT_EQ(str(Json(false)), "False");
    EXPECT_EQ(str(Json(3.0)), "3.0");
    EXPECT_EQ(str(Json("abc")), "abc");
    EXPECT_EQ(str(Json(42)), "42");
    EXPECT_EQ(str(Json(-42)), "-42");
  }
  EXPECT_EQ(py_str_exact(Json(1e16)), "1e+16");
  // py_str_exact switches to an exponent like repr, while the other three write all the digits.
  // From 1e16 on they also drop the ".0", which 1e15 still has.
  EXPECT_EQ(py_str(Json(1e16)), "10000000000000000");
  EXPECT_EQ(py_str_plain(Json(1e16)), "10000000000000000");
  EXPECT_EQ(py_str_pad(Json(1e16)), "10000000000000000");
  EXPECT_EQ(py_str_exact(Json(0.00001)), "1e-05");
  EXPECT_EQ(py_str(Json(0.00001)), "0.00001");
  EXPECT_EQ(py_str(Json(1e-7)), "0.0000001");
  EXPECT_EQ(py_str(Json(0.1)), "0.1");
  EXPECT_EQ(py_str(Json(-0.0)), "-0.0");
  EXPECT_EQ(py_str(Json(1e15)), "1000000000000000.0");
  EXPECT_EQ(py_str(Json(-2.5)), "-2.5");
  // 1.5e300 has 301 digits before the point, so the length alone shows that there is no exponent
  // and no fraction.
  EXPECT_EQ(py_str(Json(1.5e300)).size(), 301u);
}

TEST(PyStr, WritesArraysAndObjectsAsCompactJsonOrRepr) {
  const Json quoted = Json::array({"it's"});
  // py_str_exact gives the repr form, with apostrophes around strings and a backslash before one
  // inside. The others fall back to compact JSON.
  EXPECT_EQ(py_str_exact(quoted), "['it\\'s']");
  EXPECT_EQ(py_str(quoted), "[\"it's\"]");
  EXPECT_EQ(py_str_pad(quoted), "[\"it's\"]");
  const Json numbers = Json::array({1, 1.5});
  EXPECT_EQ(py_str_exact(numbers), "[1, 1.5]");
  EXPECT_EQ(py_str(numbers), "[1,1.5]");
  EXPECT_EQ(py_str_plain(numbers), "[1,1.5]");
  Json object = Json::object();
  object["k"] = nullptr;
  EXPECT_EQ(py_str_exact(object), "{'k': None}");
  EXPECT_EQ(py_str(object), "{\"k\":null}");
}

TEST(PyStr, PadWritesLargeUnsignedIntegersAsDoubles) {
  const Json large = std::numeric_limits<std::uint64_t>::max();
  EXPECT_EQ(py_str(large), "18446744073709551615");
  // Above the signed 64-bit range the number goes through a double: the nearest is
  // 18446744073709551616, its shortest digits are 18446744073709552, and zeros fill the rest. The
  // end of the signed range, one line down, stays exact.
  EXPECT_EQ(py_str_pad(large), "18446744073709552000");
  EXPECT_EQ(py_str_pad(Json(std::uint64_t{9223372036854775807u})), "9223372036854775807");
}

TEST(PyRepr, QuotesStringsAndKeysThePythonWay) {
  EXPECT_EQ(py_repr(Json("a\\b'c\"")), "'a\\\\b\\'c\"'");
  Json object = Json::object();
  object["x'y"] = Json::array({true, nullptr, 2.0, "z"});
  EXPECT_EQ(py_repr(object), "{'x'y': [True, None, 2.0, 'z']}");
  EXPECT_EQ(py_repr(Json(7)), "7");
}

TEST(ParsePyJson, ReadsTheNanTokensAsNull) {
  // The tokens count only outside strings, so the quoted "NaN" stays text. The members are tested
  // for being null, since the written form would look the same for a non-finite double.
  const auto value = parse_py_json(R"({"x": NaN, "y": -Infinity, "z": "NaN", "w": Infinity})");
  ASSERT_TRUE(value.has_value());
  EXPECT_TRUE(value->at("x").is_null());
  EXPECT_TRUE(value->at("y").is_null());
  EXPECT_EQ(value->at("z"), "NaN");
  EXPECT_TRUE(value->at("w").is_null());
  EXPECT_EQ(json_compact(*value), R"({"x":null,"y":null,"z":"NaN","w":null})");
}

TEST(ParsePyJson, RefusesEverythingElseThatIsNotJson) {
  EXPECT_FALSE(parse_py_json(""));
  EXPECT_FALSE(parse_py_json("   "));
  // A token does not make up for other errors: this object is never closed, and further down a
  // stray FF byte is refused as well.
  EXPECT_FALSE(parse_py_json(R"({"x": NaN)"));
  EXPECT_FALSE(parse_py_json("[1, nan]"));
  // The token must end where the word ends; a longer word that starts with NaN is not read as
  // null.
  EXPECT_FALSE(parse_py_json("[NaNa]"));
  EXPECT_FALSE(parse_py_json("[-NaN]"));
  EXPECT_FALSE(parse_py_json("[\"\xFF\", NaN]"));
  EXPECT_FALSE(parse_py_json("not json"));
  EXPECT_TRUE(parse_py_json("[1, 2]"));
}

}  // namespace
}  // namespace vq::base
