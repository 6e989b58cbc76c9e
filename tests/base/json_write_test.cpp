/*
 * Compares the exact text that the compact, indented and ASCII writers give for values built by
 * hand, including numbers and bytes that JSON cannot hold. The last test joins writer and reader,
 * so that a text goes through both without a change.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/json.h"

namespace vq::base {
namespace {

TEST(JsonWrite, CompactFormKeepsNumberKindsAndUtf8) {
  Json value = Json::object();
  // An integer is written without a fraction, while 60.0 keeps its ".0", so a reader can tell the
  // two kinds apart again.
  value["fps"] = 60;
  value["avg"] = 60.0;
  value["name"] = "Campaña €";
  value["list"] = Json::array({-1, 0.5, nullptr, true, false});
  EXPECT_EQ(json_compact(value),
            R"({"fps":60,"avg":60.0,"name":"Campaña €","list":[-1,0.5,null,true,false]})");
}

TEST(JsonWrite, WritesNonFiniteNumbersAsNull) {
  Json value = Json::array({std::nan(""), std::numeric_limits<double>::infinity(), -1.0 / 0.0});
  EXPECT_EQ(json_compact(value), "[null,null,null]");
  // json_number settles this earlier: the value itself is already null, before anything is
  // written.
  EXPECT_TRUE(json_number(std::nan("")).is_null());
  EXPECT_TRUE(json_number(std::numeric_limits<double>::infinity()).is_null());
  EXPECT_EQ(json_number(2.5), 2.5);
}

TEST(JsonWrite, CompactFormAppends) {
  std::string out = "line ";
  write_json_compact(Json::array({1, 2}), out);
  EXPECT_EQ(out, "line [1,2]");
}

TEST(JsonWrite, IndentedFormPutsEachMemberOnALine) {
  Json value = Json::object();
  value["a"] = Json::array({1, 2.0});
  value["b"] = Json::object();
  value["c"] = Json::array();
  value["d"] = Json::object({{"e", "ñ"}});
  EXPECT_EQ(json_indented(value),
            "{\n  \"a\": [\n    1,\n    2.0\n  ],\n  \"b\": {},\n  \"c\": [],\n  \"d\": {\n"
            "    \"e\": \"ñ\"\n  }\n}");
  // The second argument is the number of blanks for each level, 2 when left out. Empty arrays and
  // objects stay on one line whatever the width.
  EXPECT_EQ(json_indented(value["a"], 1), "[\n 1,\n 2.0\n]");
  EXPECT_EQ(json_indented(Json(3)), "3");
}

TEST(JsonWrite, AsciiStyleEscapesEveryOtherCharacter) {
  JsonWriteStyle style;
  style.ascii_only = true;
  std::string out;
  // The DEL byte (7f) is escaped although it is ASCII, while ~ just before it (7e) stays. The
  // emoji lies above U+FFFF and takes two escapes, a surrogate pair.
  write_json(Json("ñ€😀\x7f~"), out, style);
  EXPECT_EQ(out, "\"\\u00f1\\u20ac\\ud83d\\ude00\\u007f~\"");
}

TEST(JsonWrite, ReplacesBytesThatAreNotUtf8) {
  // C3 announces a second byte that does not come, so it alone is replaced and the bracket after
  // it is kept. ED A0 80 would be a surrogate, and each of its three bytes gets its own
  // replacement character.
  EXPECT_EQ(json_compact(Json("a\xC3(\xED\xA0\x80")),
            "\"a\xEF\xBF\xBD(\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"");
  std::string out;
  write_json_string("\xFF", out, true);
  EXPECT_EQ(out, "\"\\ufffd\"");
}

TEST(JsonWrite, WhatItWritesReadsBackTheSame) {
  const char* text = R"({"a":[1,-2,3.5,1e+16,1e-05,"\u0001\"\\"],"b":{"c":null,"d":true},"e":""})";
  const auto value = parse_json(text);
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(json_compact(*value), text);
  EXPECT_EQ(parse_json(json_indented(*value)), value);
}

}  // namespace
}  // namespace vq::base
