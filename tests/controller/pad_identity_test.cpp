/*
 * Pins down how a controller is identified: the key built from its JSON, the maker's name found
 * from the vendor id, and the comparison of two keys. Saved selections and results are matched by
 * these keys, so a change in their format would stop stored ones from matching.
 */
#include "controller/pad_identity.h"

#include <gtest/gtest.h>

#include "base/json.h"

namespace vq::controller {
namespace {

using base::Json;

TEST(PadKey, JoinsMethodSlotAndIdsInHex) {
  struct Case {
    Json device;
    std::string key;
  };
  // Ids are written as four lowercase hex digits padded with zeros, so 0x045E gives "045e" and a
  // null id "0000". The slot's colons stay even when it is empty.
  const Case cases[] = {
      {Json{{"method", "XInput"}, {"slot", 1}, {"vid", 0x045E}, {"pid", 0x0B12}}, "XInput:1:045e:0b12"},
      {Json{{"method", "HID"}, {"vid", 0x054C}, {"pid", 0x0CE6}}, "HID::054c:0ce6"},
      {Json{{"method", "XInput"}, {"slot", 2}, {"vid", nullptr}, {"pid", nullptr}}, "XInput:2:0000:0000"},
      // A slot counts only for XInput and only when truthy; ids that are not integers count as 0.
      {Json{{"method", "HID"}, {"slot", 3}, {"vid", 1118}, {"pid", 2835}}, "HID::045e:0b13"},
      {Json{{"method", "XInput"}, {"slot", 0}, {"vid", 1.0}, {"pid", "x"}}, "XInput::0000:0000"},
      {Json::object(), "None::0000:0000"},
  };
  for (const Case& c : cases) EXPECT_EQ(pad_key(c.device), c.key) << base::json_compact(c.device);
}

TEST(PadBrand, KnowsEveryMakerOfTheTableAndNothingElse) {
  EXPECT_EQ(pad_brand(true, 0x045E), "Microsoft");
  EXPECT_EQ(pad_brand(true, 0x20D6), "PowerA");
  EXPECT_EQ(pad_brand(true, 0x10F5), "Turtle Beach");
  EXPECT_EQ(pad_brand(true, 0x33DF), "Victrix");
  EXPECT_EQ(pad_brand(true, 0x1234), "");
  // The flag says whether a vendor id is present; without it even a known number gives no maker.
  EXPECT_EQ(pad_brand(false, 0x045E), "");
}

TEST(SameKey, NumbersMatchOnlyTheirOwnKind) {
  EXPECT_TRUE(same_key(Json("HID::054c:0ce6"), Json("HID::054c:0ce6")));
  EXPECT_FALSE(same_key(Json("a"), Json("A")));
  // Signed and unsigned 5 are the same key, but the floating-point 5.0 is not. Likewise null
  // equals null and not the empty string.
  EXPECT_TRUE(same_key(Json(5), Json(5u)));
  EXPECT_FALSE(same_key(Json(5), Json(5.0)));
  EXPECT_TRUE(same_key(Json(), Json()));
  EXPECT_FALSE(same_key(Json(), Json("")));
}

}  // namespace
}  // namespace vq::controller
