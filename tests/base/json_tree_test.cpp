/*
 * Checks the helpers that work on JSON values (truth, equality, leading digits, rounding to an
 * integer) and those that work on a JsonTree. The tree tests parse a text, walk or change the
 * tree, and compare what json_compact or write_json_tree makes of it. The object pointers
 * collected from a tree point into that tree, so it has to outlive them. One test takes its
 * expected texts from the shared fixture.
 */
#include "base/json_tree.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "json_fixture.h"

namespace vq::base {
namespace {

// A text that fails to parse is reported here and becomes null, so the calling test goes on
// instead of reading an empty optional.
Json parsed(std::string_view text) {
  auto value = parse_json(text);
  EXPECT_TRUE(value.has_value()) << text;
  return value.value_or(Json());
}

TEST(JsonTruthy, FollowsPythonTruth) {
  EXPECT_FALSE(json_truthy(Json(nullptr)));
  EXPECT_FALSE(json_truthy(Json(false)));
  EXPECT_TRUE(json_truthy(Json(true)));
  EXPECT_FALSE(json_truthy(Json(0)));
  // Json(0) holds a signed zero and the reader gives an unsigned one, so both kinds have to count
  // as false.
  EXPECT_FALSE(json_truthy(parsed("0")));
  EXPECT_FALSE(json_truthy(Json(-0.0)));
  EXPECT_TRUE(json_truthy(Json(0.5)));
  EXPECT_TRUE(json_truthy(Json(-3)));
  EXPECT_FALSE(json_truthy(Json("")));
  // Strings go by their length, not by what they say: "0", "false" and a single blank are all
  // true. Containers go by their size in the same way, so an object whose one member is null is
  // true.
  EXPECT_TRUE(json_truthy(Json("0")));
  EXPECT_TRUE(json_truthy(Json("false")));
  EXPECT_TRUE(json_truthy(Json(" ")));
  EXPECT_FALSE(json_truthy(Json::array()));
  EXPECT_TRUE(json_truthy(Json::array({0})));
  EXPECT_FALSE(json_truthy(Json::object()));
  EXPECT_TRUE(json_truthy(parsed(R"({"k": null})")));
}

TEST(JsonValuesEqual, ComparesTopNumbersByValue) {
  EXPECT_TRUE(json_values_equal(Json(2), Json(2.0)));
  EXPECT_TRUE(json_values_equal(parsed("2"), Json(2)));
  EXPECT_TRUE(json_values_equal(Json(5), Json(5)));
  EXPECT_FALSE(json_values_equal(Json(5), Json(6)));
  EXPECT_FALSE(json_values_equal(Json(1.5), Json(1)));
  // As doubles these two would be the same, since 9007199254740993 is 2^53 + 1 and rounds to its
  // neighbour. They must be compared as integers.
  EXPECT_FALSE(json_values_equal(parsed("9007199254740993"), parsed("9007199254740992")));
  // Two integers above the signed 64-bit range count as equal here; both round to the double
  // 18446744073709551616. Inside an array the same two numbers differ, as the next test shows.
  EXPECT_TRUE(json_values_equal(parsed("18446744073709551615"), parsed("18446744073709551614")));
  EXPECT_FALSE(json_values_equal(parsed("9223372036854775807"), parsed("9223372036854775806")));
  // One number lies just above the signed range and one at its end. They are unequal even though
  // both round to the double 2^63.
  EXPECT_FALSE(json_values_equal(parsed("9223372036854775808"), parsed("9223372036854775807")));
  EXPECT_TRUE(json_values_equal(Json(-4), parsed("-4.0")));
}

TEST(JsonValuesEqual, ComparesEverythingElseByKindAndContent) {
  EXPECT_FALSE(json_values_equal(Json(2), Json("2")));
  EXPECT_TRUE(json_values_equal(Json(nullptr), Json(nullptr)));
  EXPECT_FALSE(json_values_equal(Json(nullptr), Json(false)));
  // The match of 2 with 2.0 holds for numbers at the top only. Inside an object or an array an
  // integer and a double differ.
  EXPECT_FALSE(json_values_equal(parsed(R"({"a": 1})"), parsed(R"({"a": 1.0})")));
  EXPECT_FALSE(json_values_equal(parsed("[1]"), parsed("[1.0]")));
  EXPECT_FALSE(json_values_equal(parsed("[18446744073709551615]"), parsed("[18446744073709551614]")));
  EXPECT_TRUE(json_values_equal(parsed("[18446744073709551615]"), parsed("[18446744073709551615]")));
  // The reader makes an unsigned 5 and the initializer a signed one; that difference does not
  // count, even inside an array.
  EXPECT_TRUE(json_values_equal(parsed("[5]"), Json::array({5})));
  // The inner braces become an object, as the library does with a list of pairs that start with a
  // string.
  EXPECT_TRUE(
      json_values_equal(parsed("[1, [2, {\"x\": -3}]]"), Json::array({1, Json::array({2, {{"x", -3}}})})));
  // Members are matched by key, so their order does not matter, while a missing or additional key
  // makes the objects unequal.
  EXPECT_TRUE(json_values_equal(parsed(R"({"a": 1, "b": [true]})"), parsed(R"({"b": [true], "a": 1})")));
  EXPECT_FALSE(json_values_equal(parsed(R"({"a": 1, "b": 2})"), parsed(R"({"a": 1, "c": 2})")));
  EXPECT_FALSE(json_values_equal(parsed(R"({"a": 1})"), parsed(R"({"a": 1, "b": 2})")));
  EXPECT_TRUE(json_values_equal(Json("ñ"), Json("ñ")));
  EXPECT_FALSE(json_values_equal(Json::array(), Json::object()));
}

TEST(ParseDigits, TakesTheLeadingDigits) {
  EXPECT_EQ(parse_digits("  15"), 15);
  EXPECT_EQ(parse_digits("15abc"), 15);
  EXPECT_EQ(parse_digits(" 42 word"), 42);
  EXPECT_EQ(parse_digits("007"), 7);
  EXPECT_EQ(parse_digits("12.9"), 12);
  // The skipped blanks include ones outside ASCII: the no-break space (C2 A0) and the ideographic
  // space (E3 80 80).
  EXPECT_EQ(parse_digits("\t\n\xC2\xA0\xE3\x80\x80 8"), 8);
  // The largest signed 64-bit integer is still read. One more gives no value at all instead of a
  // clipped or wrapped number.
  EXPECT_EQ(parse_digits("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
  EXPECT_FALSE(parse_digits("abc15"));
  EXPECT_FALSE(parse_digits("99999999999999999999"));
  EXPECT_FALSE(parse_digits("9223372036854775808"));
  // A sign is not skipped: the first character after the blanks must be a digit, or there is no
  // result.
  EXPECT_FALSE(parse_digits("-3"));
  EXPECT_FALSE(parse_digits("+3"));
  EXPECT_FALSE(parse_digits(""));
  EXPECT_FALSE(parse_digits("   "));
  // This is the first byte of a two-byte character with nothing after it. It counts neither as a
  // blank nor as a digit.
  EXPECT_FALSE(parse_digits("\xC2"));
  EXPECT_FALSE(parse_digits("\xEF\xBC\x91"));  // a full-width digit is not ASCII
}

TEST(JsonToInt, RoundsHalvesToEvenAndSaturates) {
  // A half goes to the even neighbour, so 2.5 gives 2 while 3.5 gives 4. Rounding halves away from
  // zero would give 3 for the first.
  EXPECT_EQ(json_compact(json_to_int(Json(2.5))), "2");
  EXPECT_EQ(json_compact(json_to_int(Json(3.5))), "4");
  EXPECT_EQ(json_compact(json_to_int(Json(-2.5))), "-2");
  // The result is an integer, so no minus is left on the zero.
  EXPECT_EQ(json_compact(json_to_int(Json(-0.4))), "0");
  EXPECT_EQ(json_compact(json_to_int(Json(2.4999999999999996))), "2");
  EXPECT_EQ(json_compact(json_to_int(Json(7))), "7");
  EXPECT_EQ(json_compact(json_to_int(Json(-7))), "-7");
  // Doubles outside the signed 64-bit range stop at its ends, and NaN becomes 0.
  EXPECT_EQ(json_compact(json_to_int(Json(1e300))), "9223372036854775807");
  EXPECT_EQ(json_compact(json_to_int(Json(-1e300))), "-9223372036854775808");
  EXPECT_EQ(json_compact(json_to_int(Json(std::nan("")))), "0");
  // Only numbers are converted; a string of digits gives null and is not parsed.
  EXPECT_TRUE(json_to_int(Json("7")).is_null());
  EXPECT_TRUE(json_to_int(Json(nullptr)).is_null());
  // A result that is not negative has the unsigned kind, the same one the reader gives to such a
  // number.
  EXPECT_TRUE(json_to_int(Json(3.7)).is_number_unsigned());
  EXPECT_TRUE(json_to_int(Json(-3.7)).is_number_integer());
  EXPECT_EQ(json_to_int(Json(-3.7)).get<std::int64_t>(), -4);
}

TEST(ParseJsonTree, KeepsTheFirstPositionAndTheLastValue) {
  const auto tree = parse_json_tree(R"({"a": 1, "b": 2, "a": 3})");
  ASSERT_TRUE(tree.has_value());
  EXPECT_EQ(json_compact(tree_to_value(*tree)), R"({"a":3,"b":2})");
}

TEST(ParseJsonTree, TakesOnlyBlanksAfterTheValue) {
  EXPECT_TRUE(parse_json_tree("[1, 2]\n   "));
  JsonParseError error;
  EXPECT_FALSE(parse_json_tree("[1, 2]x", &error));
  EXPECT_EQ(error.kind, "trailing characters");
  // The x follows six characters directly, so it is at column 7.
  EXPECT_EQ(error.column, 7u);
  // The same error object is passed again, and each failed call has to replace the kind left by
  // the one before.
  EXPECT_FALSE(parse_json_tree("{}{}", &error));
  EXPECT_EQ(error.kind, "trailing characters");
  EXPECT_FALSE(parse_json_tree("  ", &error));
  EXPECT_EQ(error.kind, "EOF while parsing a value");
}

TEST(ParseJsonTree, Nests127Deep) {
  EXPECT_TRUE(parse_json_tree(std::string(127, '[') + std::string(127, ']')));
  JsonParseError error;
  EXPECT_FALSE(parse_json_tree(std::string(128, '[') + std::string(128, ']'), &error));
  EXPECT_EQ(error.kind, "recursion limit exceeded");
}

TEST(TreeCollectObjects, ListsObjectsDepthFirst) {
  auto tree = parse_json_tree(R"({"x": {"y": {}}, "z": [{"w": 1}], "v": 3})");
  ASSERT_TRUE(tree.has_value());
  std::vector<const JsonTree*> objects;
  // An object comes before the objects inside it, and members follow the order of the text. The
  // root counts as well. Arrays are walked through but not listed, so the fourth entry is the
  // first element of z.
  tree_collect_objects(*tree, objects);
  ASSERT_EQ(objects.size(), 4u);
  EXPECT_EQ(objects[0], &*tree);
  EXPECT_EQ(objects[1], &(*tree)["x"]);
  EXPECT_EQ(objects[2], &(*tree)["x"]["y"]);
  EXPECT_EQ(objects[3], &(*tree)["z"][0]);
  std::vector<JsonTree*> mutable_objects;
  tree_collect_objects(*tree, mutable_objects);
  ASSERT_EQ(mutable_objects.size(), 4u);
  // Index 2 is the object under x.y. The insert goes through the collected pointer and shows up
  // when the whole tree is written, which proves that the list holds no copies.
  tree_object_insert(*mutable_objects[2], "added", JsonTree(true));
  EXPECT_EQ(json_compact(*tree), R"({"x":{"y":{"added":true}},"z":[{"w":1}],"v":3})");
  std::vector<const JsonTree*> none;
  // A tree that is a plain number has no objects, and the list stays empty.
  tree_collect_objects(JsonTree(5), none);
  EXPECT_TRUE(none.empty());
}

TEST(TreeObjectInsert, ReplacesInPlaceOrAppends) {
  JsonTree tree = *parse_json_tree(R"({"a": 1, "b": 2})");
  // An existing key keeps its place and gets the new value; a new key goes to the end.
  tree_object_insert(tree, "a", JsonTree("one"));
  tree_object_insert(tree, "c", JsonTree::array({3}));
  EXPECT_EQ(json_compact(tree), R"({"a":"one","b":2,"c":[3]})");
  JsonTree array = JsonTree::array({1});
  // On anything but an object, shown here with an array, the insert does nothing.
  tree_object_insert(array, "a", JsonTree(1));
  EXPECT_EQ(json_compact(array), "[1]");
}

TEST(WriteJsonTree, IndentsByOneBlankAndEscapesToAscii) {
  // Doubles get a form of their own here: 1e16 and 1.5e-5, where json_compact writes 1e+16 and
  // pads the exponent to two digits. 1e15 is still written in full. Characters outside ASCII and
  // DEL (7f) are escaped, with a surrogate pair for the emoji.
  const auto tree =
      parse_json_tree(R"({"a": [1, 2.0, 1e16, 1.5e-5, 0.1, 1e15], "b": {}, "c": [], "d": "ñ😀\u007f"})");
  ASSERT_TRUE(tree.has_value());
  std::string out;
  write_json_tree(*tree, out);
  EXPECT_EQ(out,
            "{\n \"a\": [\n  1,\n  2.0,\n  1e16,\n  1.5e-5,\n  0.1,\n  1000000000000000.0\n ],\n \"b\": {},\n"
            " \"c\": [],\n \"d\": \"\\u00f1\\ud83d\\ude00\\u007f\"\n}");
  out = "x";
  // The text is appended to what is there, and the last argument is the level at which the value
  // stands: items get 3 blanks, the closing bracket 2, and the opening bracket none.
  write_json_tree(Json::array({1}), out, 2);
  EXPECT_EQ(out, "x[\n   1\n  ]");
}

TEST(WriteJsonTree, IsPythonsIndentedAsciiTextForTheFixture) {
  int compared = 0;
  for (const Json& row : testing::py_json_cases().at("dumps")) {
    // Rows whose "tree" entry is no string have nothing to compare with and are passed over. The
    // count at the end makes sure that enough rows remain for the test to mean something.
    if (!row.at("tree").is_string()) continue;
    const auto tree = parse_json_tree(row.at("text").get_ref<const std::string&>());
    ASSERT_TRUE(tree.has_value());
    std::string out;
    write_json_tree(*tree, out);
    EXPECT_EQ(out, row.at("tree").get_ref<const std::string&>());
    ++compared;
  }
  EXPECT_GT(compared, 100);
}

TEST(TreeToValue, KeepsTheKeyOrderOfTheText) {
  // The repeated z stays first but takes the value 4, and the order of the nested keys survives
  // the conversion too.
  const auto tree = parse_json_tree(R"({"z": 1, "a": {"q": 2, "b": 3}, "z": 4})");
  ASSERT_TRUE(tree.has_value());
  const Json value = tree_to_value(*tree);
  EXPECT_EQ(json_compact(value), R"({"z":4,"a":{"q":2,"b":3}})");
}

}  // namespace
}  // namespace vq::base
