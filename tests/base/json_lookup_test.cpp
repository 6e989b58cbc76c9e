/*
 * Checks the JSON lookup helpers against one shared sample value. Pointer lookups give null for a
 * missing member or a container of another kind, and the typed readers turn that null into an
 * empty result, so calls can be nested without checks between them. The json_get forms put a
 * default in its place, and member_or_null gives a reference to a JSON null.
 */
#include "base/json_lookup.h"

#include <gtest/gtest.h>

namespace vq::base {
namespace {

// Parsed once and returned by reference, so repeated calls give the same object. The tests that
// compare addresses depend on that.
const Json& sample() {
  static const Json value = *parse_json(
      R"({"on": true, "port": 8765, "neg": -3, "ratio": 0.5, "whole": 8765.0, "name": "VQ", "list": [1, "a"],
          "obj": {"k": 1}, "null": null, "huge": 18446744073709551615})");
  return value;
}

TEST(JsonLookup, FindsMembersAndElements) {
  ASSERT_NE(json_member(sample(), "port"), nullptr);
  EXPECT_EQ(json_member(sample(), "missing"), nullptr);
  EXPECT_EQ(json_member(Json::array({1}), "port"), nullptr);
  // The cast picks the pointer overload, which accepts null and passes it on.
  EXPECT_EQ(json_member(static_cast<const Json*>(nullptr), "port"), nullptr);
  EXPECT_EQ(json_member(json_member(sample(), "obj"), "k")->get<int>(), 1);
  ASSERT_NE(json_element(sample()["list"], 1), nullptr);
  EXPECT_EQ(*json_element(sample()["list"], 1), "a");
  EXPECT_EQ(json_element(sample()["list"], 2), nullptr);
  EXPECT_EQ(json_element(sample(), 0), nullptr);
  // The sample is const, so writing through the returned pointer needs a copy of it.
  Json copy = sample();
  *json_member(copy, "name") = "changed";
  EXPECT_EQ(copy["name"], "changed");
}

TEST(JsonLookup, TakesValuesByKind) {
  EXPECT_EQ(json_bool(json_member(sample(), "on")), true);
  EXPECT_EQ(json_bool(json_member(sample(), "port")), std::nullopt);
  EXPECT_EQ(json_int(json_member(sample(), "port")), 8765);
  EXPECT_EQ(json_int(json_member(sample(), "neg")), -3);
  // Kinds are not converted here: 8765.0 is stored as a floating-point number, so it is no integer
  // even though its value is whole.
  EXPECT_EQ(json_int(json_member(sample(), "whole")), std::nullopt);
  // 18446744073709551615 is 2^64 - 1, too large for a signed 64-bit integer but the largest
  // unsigned one.
  EXPECT_EQ(json_int(json_member(sample(), "huge")), std::nullopt);
  EXPECT_EQ(json_uint(json_member(sample(), "huge")), 18446744073709551615u);
  EXPECT_EQ(json_uint(json_member(sample(), "neg")), std::nullopt);
  // Reading a double is more lenient and takes integers of either sign.
  EXPECT_EQ(json_double(json_member(sample(), "port")), 8765.0);
  EXPECT_EQ(json_double(json_member(sample(), "neg")), -3.0);
  EXPECT_EQ(json_double(json_member(sample(), "name")), std::nullopt);
  EXPECT_EQ(json_text(json_member(sample(), "name")), "VQ");
  EXPECT_EQ(json_text(json_member(sample(), "null")), std::nullopt);
  EXPECT_NE(json_object(json_member(sample(), "obj")), nullptr);
  EXPECT_EQ(json_object(json_member(sample(), "list")), nullptr);
  EXPECT_NE(json_array(json_member(sample(), "list")), nullptr);
  EXPECT_EQ(json_array(nullptr), nullptr);
}

TEST(JsonLookup, GivesTheDefaultForMissingOrOtherKinds) {
  EXPECT_TRUE(json_get_bool(sample(), "on", false));
  EXPECT_TRUE(json_get_bool(sample(), "name", true));
  EXPECT_EQ(json_get_int(sample(), "port", 0), 8765);
  // A number of the wrong kind gets the default as well; 0.5 is not truncated to 0.
  EXPECT_EQ(json_get_int(sample(), "ratio", -1), -1);
  EXPECT_EQ(json_get_uint(sample(), "missing", 7u), 7u);
  EXPECT_EQ(json_get_double(sample(), "ratio", 0), 0.5);
  EXPECT_EQ(json_get_double(sample(), "null", 1.5), 1.5);
  EXPECT_EQ(json_get_text(sample(), "name"), "VQ");
  EXPECT_EQ(json_get_text(sample(), "port", "none"), "none");
  EXPECT_EQ(json_get_text(Json("x"), "name", "d"), "d");
  EXPECT_EQ(json_get_object(sample(), "obj").size(), 1u);
  // The list is not an object, so the result is an empty object rather than null or the list.
  EXPECT_TRUE(json_get_object(sample(), "list").is_object());
  EXPECT_TRUE(json_get_object(sample(), "list").empty());
  EXPECT_EQ(json_get_array(sample(), "list").size(), 2u);
  EXPECT_TRUE(json_get_array(sample(), "missing").is_array());
}

TEST(JsonLookup, MemberOrNullRefersIntoTheValueOrGivesNull) {
  // Comparing addresses shows that the reference points into the value and not to a copy.
  EXPECT_EQ(&member_or_null(sample(), "obj"), json_member(sample(), "obj"));
  EXPECT_EQ(&member_or_null(&sample(), "obj"), json_member(sample(), "obj"));
  EXPECT_TRUE(member_or_null(sample(), "missing").is_null());
  EXPECT_TRUE(member_or_null(sample()["list"], "obj").is_null());
  EXPECT_TRUE(member_or_null(static_cast<const Json*>(nullptr), "obj").is_null());
  // From a temporary the member outlives it.
  const Json taken = member_or_null(Json(sample()), "obj");
  EXPECT_EQ(taken, sample()["obj"]);
  EXPECT_TRUE(member_or_null(Json::array(), "obj").is_null());
}

}  // namespace
}  // namespace vq::base
