/*
 * Feeds texts to read_json and parse_json and checks whether each is taken, which value comes out,
 * and which kind, line and column a refusal reports. Refusals mostly go through error_of, which
 * hands back the error that read_json filled in. Values are often checked by writing them out
 * again with json_compact, so a change in the writer can fail tests here too. The verdict rows
 * come from the shared fixture; the other inputs are written or built in the tests.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "base/json.h"
#include "json_fixture.h"

namespace vq::base {
namespace {

// The expectation does not end the test: when a text is wrongly accepted, it fails here with the
// text shown, and the caller still goes on to compare whatever the error holds.
JsonParseError error_of(std::string_view text, const JsonReadOptions& options = {}) {
  Json value;
  JsonParseError error;
  EXPECT_FALSE(read_json(text, value, &error, options)) << text;
  return error;
}

TEST(JsonRead, AcceptsAndRefusesWhatPythonDoes) {
  const Json& verdicts = testing::py_json_cases().at("verdicts");
  // Without a floor on the number of rows, an empty fixture would let the loop run zero times and
  // the test would pass with nothing checked.
  ASSERT_GT(verdicts.size(), 50u);
  for (const Json& row : verdicts) {
    const auto& text = row.at(0).get_ref<const std::string&>();
    EXPECT_EQ(parse_json(text).has_value(), row.at(1).get<bool>()) << text;
  }
}

TEST(JsonRead, SaysWhereInOneLine) {
  JsonParseError error;
  Json value;
  // Columns count from 1 after the line end: in the second line the blank is 1, the 2 is 2, the
  // next blank is 3 and the x is 4.
  EXPECT_FALSE(read_json("[1,\n 2 x]", value, &error));
  EXPECT_EQ(json_error_text(error), "expected `,` or `]` at line 2 column 4");
}

TEST(JsonRead, KeepsTheKindOfEveryNumber) {
  // The spelling decides the kind: a fraction or an exponent makes a double (1e2), a minus makes a
  // signed integer, and other whole numbers are unsigned. The last two entries are the ends of the
  // 64-bit ranges, which must still come out as exact integers.
  const auto value = parse_json("[60, 60.0, -5, 0, -0, 1e2, 18446744073709551615, -9223372036854775808]");
  ASSERT_TRUE(value.has_value());
  const Json& a = *value;
  EXPECT_TRUE(a[0].is_number_unsigned());
  EXPECT_EQ(a[0].get<std::uint64_t>(), 60u);
  EXPECT_TRUE(a[1].is_number_float());
  EXPECT_EQ(a[1].get<double>(), 60.0);
  // is_number_integer is true for unsigned numbers as well, so the second half is what proves that
  // the value is signed.
  EXPECT_TRUE(a[2].is_number_integer() && !a[2].is_number_unsigned());
  EXPECT_EQ(a[2].get<std::int64_t>(), -5);
  EXPECT_TRUE(a[3].is_number_unsigned());
  // The whole number -0 becomes an unsigned zero, so its sign is lost and it is written back as 0.
  // A double such as -0.0 keeps its sign.
  EXPECT_TRUE(a[4].is_number_unsigned());
  EXPECT_TRUE(a[5].is_number_float());
  EXPECT_EQ(a[6].get<std::uint64_t>(), 18446744073709551615u);
  EXPECT_EQ(a[7].get<std::int64_t>(), INT64_MIN);
  EXPECT_EQ(json_compact(a), "[60,60.0,-5,0,0,100.0,18446744073709551615,-9223372036854775808]");
}

TEST(JsonRead, ReadsIntegersBeyondSixtyFourBitsAsDoubles) {
  // The first two are one past the largest unsigned and one below the smallest signed 64-bit
  // integer. The two tiny numbers go to zero with their sign kept, and a zero with a huge exponent
  // stays zero instead of being out of range.
  const auto value =
      parse_json("[18446744073709551616, -9223372036854775809, 1e-400, -1e-400, 0e999999999999]");
  ASSERT_TRUE(value.has_value());
  EXPECT_TRUE((*value)[0].is_number_float());
  EXPECT_EQ((*value)[0].get<double>(), 18446744073709551616.0);
  EXPECT_EQ((*value)[1].get<double>(), -9223372036854775809.0);
  EXPECT_EQ(json_compact(*value), "[1.8446744073709552e+19,-9.223372036854776e+18,0.0,-0.0,0.0]");
}

TEST(JsonRead, RefusesNumbersNoDoubleHolds) {
  EXPECT_EQ(error_of("[1e400]").kind, "number out of range");
  EXPECT_EQ(error_of("-1.5e309").kind, "number out of range");
  // The exponent itself has 20 digits and fits no 64-bit integer. It must count as too large here
  // and as a plain underflow to zero in the negative case below, whatever the small factor in
  // front.
  EXPECT_EQ(error_of("0.0001e99999999999999999999").kind, "number out of range");
  EXPECT_TRUE(parse_json("0.000001e-99999999999999999999"));
}

TEST(JsonRead, FollowsTheNumberGrammar) {
  for (const char* bad : {"01", "-", "1.", ".5", "1e", "1e+", "+1", "-a", "1.e5", "0x10", "- 1", "1_000"}) {
    EXPECT_FALSE(parse_json(bad)) << bad;
  }
  EXPECT_TRUE(parse_json("-0.0e-0"));
  EXPECT_TRUE(parse_json("1E+2"));
}

TEST(JsonRead, ReadsStringsInBothForms) {
  const auto value = parse_json(R"(["\u00f1\u20ac\ud83d\ude00", "ñ€😀", "\"\\\/\b\f\n\r\t", "\u0000"])");
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ((*value)[0], "ñ€😀");
  EXPECT_EQ((*value)[1], "ñ€😀");
  EXPECT_EQ((*value)[2], "\"\\/\b\f\n\r\t");
  // A comparison with a literal would stop at the NUL and see an empty string, so the expected
  // text is built with its length given.
  EXPECT_EQ((*value)[3].get_ref<const std::string&>(), std::string(1, '\0'));
}

TEST(JsonRead, RefusesLoneSurrogatesAndBadEscapes) {
  EXPECT_EQ(error_of(R"("\ud800")").kind, "lone surrogate in hex escape");
  EXPECT_EQ(error_of(R"("\udc00")").kind, "lone surrogate in hex escape");
  EXPECT_EQ(error_of(R"("\ud800\u0041")").kind, "lone surrogate in hex escape");
  EXPECT_EQ(error_of(R"("\ud800x")").kind, "lone surrogate in hex escape");
  EXPECT_EQ(error_of(R"("\x")").kind, "invalid escape");
  EXPECT_EQ(error_of(R"("\u12g4")").kind, "invalid escape");
  // This text stops after two of the four hex digits, with no closing quote, and so reports the
  // end of the input, not a bad escape as the g above does.
  EXPECT_EQ(error_of(R"("\u12)").kind, "unexpected end of hex escape");
  EXPECT_EQ(error_of("\"a\tb\"").kind, "control character (\\u0000-\\u001F) found while parsing a string");
}

TEST(JsonRead, TakesOnlyStrictUtf8) {
  // The list holds overlong forms (C0 80, E0 80 AF), an encoded surrogate (ED A0 80), values
  // beyond U+10FFFF (F4 90 80 80), a continuation byte on its own and sequences cut short. The
  // last two are valid UTF-8 in the wrong place: a letter outside a string and a byte order mark
  // before the value.
  for (const char* bad : {"\"\xC0\x80\"", "\"\xC1\xBF\"", "\"\xED\xA0\x80\"", "\"\xF5\x80\x80\x80\"",
                          "\"\xF4\x90\x80\x80\"", "\"\xE0\x80\xAF\"", "\"\xF0\x80\x80\xAF\"", "\"\x80\"",
                          "\"\xC3\"", "\"\xE2\x82\"", "\"\xFF\"", "[\xC3\xB1]", "\xEF\xBB\xBF[]"}) {
    EXPECT_FALSE(parse_json(bad)) << bad;
  }
  EXPECT_EQ(error_of("\"ab\xC3(\"").kind, "invalid UTF-8");
  // These are the last characters on the allowed side of the borders: U+10FFFF, U+FFFF and U+D7FF,
  // the one just before the surrogates.
  EXPECT_TRUE(parse_json("\"\xF4\x8F\xBF\xBF \xEF\xBF\xBF \xED\x9F\xBF\""));
}

TEST(JsonRead, ReportsWhatAndWhere) {
  auto error = error_of("{\n  \"a\": 1,\n  \"b\" 2\n}");
  EXPECT_EQ(error.kind, "expected `:`");
  EXPECT_EQ(error.line, 3u);
  EXPECT_EQ(error.column, 7u);
  error = error_of("[1, 2] x");
  EXPECT_EQ(error.kind, "trailing characters");
  EXPECT_EQ(error.line, 1u);
  EXPECT_EQ(error.column, 8u);
  EXPECT_EQ(error_of("").kind, "EOF while parsing a value");
  EXPECT_EQ(error_of(" \n ").kind, "EOF while parsing a value");
  EXPECT_EQ(error_of("[1, 2").kind, "EOF while parsing a list");
  EXPECT_EQ(error_of("{\"a\": 1").kind, "EOF while parsing an object");
  EXPECT_EQ(error_of("\"abc").kind, "EOF while parsing a string");
  EXPECT_EQ(error_of("[1 2]").kind, "expected `,` or `]`");
  EXPECT_EQ(error_of("{\"a\": 1 \"b\": 2}").kind, "expected `,` or `}`");
  EXPECT_EQ(error_of("{1: 2}").kind, "key must be a string");
  EXPECT_EQ(error_of("[1,]").kind, "trailing comma");
  EXPECT_EQ(error_of("{\"a\": 1,}").kind, "trailing comma");
  // A text that starts like a known word but breaks off gives "expected ident". NaN starts like
  // none of them and gives "expected value", while a minus commits the reader to a number, so
  // -Infinity is an "invalid number".
  EXPECT_EQ(error_of("tru").kind, "expected ident");
  EXPECT_EQ(error_of("nul").kind, "expected ident");
  EXPECT_EQ(error_of("{} {}").kind, "trailing characters");
  EXPECT_EQ(error_of("NaN").kind, "expected value");
  EXPECT_EQ(error_of("[-Infinity]").kind, "invalid number");
}

TEST(JsonRead, TakesOnlyBlanksTabsAndLineEndsAroundTheValue) {
  EXPECT_TRUE(parse_json(" \t\r\n[1, 2]\n  "));
  EXPECT_FALSE(parse_json("\f[]"));
  EXPECT_FALSE(parse_json("[]\v"));
  // The explicit length keeps the NUL in the text. Built from the literal alone, the view would
  // end before it and hold a valid empty array.
  EXPECT_FALSE(parse_json(std::string_view("[]\0", 3)));
}

TEST(JsonRead, ReadsTheNanTokensOnlyWhenAsked) {
  JsonReadOptions options;
  options.nan_tokens = true;
  // The last element shows that a minus still starts an ordinary number while the option is on.
  // The compact text cannot tell a null from a non-finite double, as the writer turns both into
  // null.
  const auto value = parse_json("[NaN, Infinity, -Infinity, -1]", options);
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(json_compact(*value), "[null,null,null,-1]");
  EXPECT_FALSE(parse_json("[NaN]"));
  EXPECT_FALSE(parse_json("[Infinity]"));
  EXPECT_FALSE(parse_json("[nan]", options));
  EXPECT_FALSE(parse_json("[-NaN]", options));
}

TEST(JsonRead, NestsAtMost127Levels) {
  // The value inside the 127th bracket pair is still read; the 128th opening is refused. Objects
  // count towards the same limit as arrays.
  const std::string deepest = std::string(127, '[') + std::string(127, ']');
  EXPECT_TRUE(parse_json(deepest));
  const std::string deeper = std::string(128, '[') + std::string(128, ']');
  EXPECT_EQ(error_of(deeper).kind, "recursion limit exceeded");
  std::string objects;
  for (int i = 0; i < 128; ++i) objects += "{\"a\":";
  objects += '1';
  objects.append(128, '}');
  EXPECT_EQ(error_of(objects).kind, "recursion limit exceeded");
  JsonReadOptions shallow;
  shallow.max_depth = 2;
  EXPECT_TRUE(parse_json("[[1]]", shallow));
  EXPECT_FALSE(parse_json("[[[1]]]", shallow));
  JsonReadOptions greedy;
  // max_depth can lower the limit but not lift it: with a million allowed, the text of 128 levels
  // is still refused.
  greedy.max_depth = 1'000'000;
  EXPECT_FALSE(parse_json(deeper, greedy));
}

TEST(JsonRead, RefusesAMillionOpeningBrackets) {
  EXPECT_EQ(error_of(std::string(1'000'000, '[')).kind, "recursion limit exceeded");
  // Here the second brace already fails, because an object must start with a key, so the depth
  // limit is never reached.
  EXPECT_EQ(error_of(std::string(1'000'000, '{')).kind, "key must be a string");
}

TEST(JsonRead, RefusesBrokenArraysOfNumbers) {
  // A comma straight after a comma is a missing value, whereas a comma before the closing bracket
  // has its own kind, "trailing comma".
  EXPECT_EQ(error_of("[1" + std::string(1'000'000, ',') + "2]").kind, "expected value");
  EXPECT_EQ(error_of("[1 2 3]").kind, "expected `,` or `]`");
  EXPECT_EQ(error_of("[1,2,3").kind, "EOF while parsing a list");
  EXPECT_EQ(error_of("[1,-,3]").kind, "invalid number");
  EXPECT_EQ(error_of("[1,2e,3]").kind, "invalid number");
  EXPECT_EQ(json_compact(*parse_json("[ 1 , 2 ,\n3 ]")), "[1,2,3]");
  // An array that starts with numbers may go on with other kinds, and the numbers read before the
  // string must stay in place.
  EXPECT_EQ(json_compact(*parse_json("[1, 2, \"x\", [3]]")), "[1,2,\"x\",[3]]");
}

TEST(JsonRead, RefusesEveryCutOfAText) {
  const std::string text = R"({"a": [1, -2.5e3, true, false, null, "x\u00f1ñ😀"], "b": {"c": {}}, "d": []})";
  ASSERT_TRUE(parse_json(text));
  for (std::size_t length = 0; length < text.size(); ++length) {
    EXPECT_FALSE(parse_json(text.substr(0, length))) << length;
  }
}

TEST(JsonRead, SurvivesRandomBytes) {
  // The fixed seed gives the same 20000 texts on each run, so a failure can be repeated. The
  // characters are mostly those of JSON, which gets the reader further than evenly spread bytes
  // would.
  std::mt19937 random(7);
  const std::string alphabet = "[]{},:\"\\u0123456789.eE+-truefalsn \n\xC3\xB1\xFF";
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    const int length = static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
    Json value;
    JsonParseError error;
    // Either verdict is fine for such a text; what must hold is that a refusal names its kind and
    // a position counted from 1.
    if (!read_json(text, value, &error)) {
      EXPECT_FALSE(error.kind.empty());
      EXPECT_GE(error.line, 1u);
      EXPECT_GE(error.column, 1u);
    }
  }
}

TEST(JsonRead, KeepsTheFirstPositionAndTheLastValueOfARepeatedKey) {
  const auto value = parse_json(R"({"a": 1, "b": 2, "a": 3})");
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(json_compact(*value), R"({"a":3,"b":2})");
  // The loop writes k0 to k39, each followed by a comma, and the tail then repeats k3 and k39. The
  // merged object must keep 40 members, with k3 still at index 3 but holding the later value.
  std::string big = "{";
  for (int i = 0; i < 40; ++i) big += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
  big += R"("k3": "again", "k39": "last"})";
  const auto merged = parse_json(big);
  ASSERT_TRUE(merged.has_value());
  EXPECT_EQ(merged->size(), 40u);
  const auto& members = *merged->get_ptr<const Json::object_t*>();
  EXPECT_EQ(members.begin()[0].first, "k0");
  EXPECT_EQ(members.begin()[3].first, "k3");
  EXPECT_EQ(merged->at("k3"), "again");
  EXPECT_EQ(merged->at("k39"), "last");
}

TEST(JsonRead, KeepsTheOrderOfKeys) {
  const auto value = parse_json(R"({"z": 1, "a": 2, "m": {"y": 1, "b": 2}})");
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(json_compact(*value), R"({"z":1,"a":2,"m":{"y":1,"b":2}})");
}

TEST(JsonRead, ReadsLongArraysOfNumbersBack) {
  std::string text = "[";
  for (int i = 0; i < 200000; ++i) {
    if (i) text += ',';
    text += std::to_string(i);
    // Multiples of 3 stay integers and the others end in .25, which binary doubles hold exactly,
    // so the written text must equal the input byte for byte. The text has no blanks for the same
    // reason.
    text += i % 3 ? ".25" : "";
  }
  text += ']';
  const auto value = parse_json(text);
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(value->size(), 200000u);
  EXPECT_EQ(json_compact(*value), text);
}

}  // namespace
}  // namespace vq::base
