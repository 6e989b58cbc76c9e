/*
 * Checks how the stored controller test is read and rewritten: which pad supplies the latency
 * figure, how a selection is saved and how a new result merges with the old one. Pads are
 * identified by their key, not by name. The functions that store something return new JSON, so the
 * shared sample serves several tests, while add_missing_keys edits its argument.
 */
#include "controller/pad_choice.h"

#include <gtest/gtest.h>

#include "test_json.h"

namespace vq::controller {
namespace {

using base::Json;

// The unmeasured pad comes first on purpose: taking the first device instead of the first measured
// one would fail.
const Json kStored = json_of(R"j({"devices":[
    {"name":"Unmeasured","key":"HID::0001:0001","hz":null},
    {"name":"Pad One","key":"XInput:1:045e:0b12","hz":1000},
    {"name":"Pad Two","key":"HID::054c:0ce6","hz":250}],
  "date":"2026-01-01 10:00","t":1.5,"selected":null})j");

TEST(LatencyPad, TheChosenMeasuredOneElseTheFirstMeasuredWhenNoneIsChosen) {
  EXPECT_EQ(latency_pad(kStored)->at("name"), "Pad One");
  EXPECT_EQ(latency_pad(with_selection(kStored, "HID::054c:0ce6"))->at("name"), "Pad Two");
  // A chosen controller without a rate gives nothing, even with others measured.
  EXPECT_FALSE(latency_pad(with_selection(kStored, "HID::0001:0001")));
  EXPECT_FALSE(latency_pad(Json::object()));
  EXPECT_FALSE(latency_pad(Json::array()));
}

TEST(WithSelection, ReplacesInPlaceOrAppends) {
  const Json chosen = with_selection(kStored, "HID::054c:0ce6");
  // Key order matters here. "selected" was already last and must stay there; sorted keys would
  // begin with "date" and end with "t".
  EXPECT_EQ(chosen.items().begin().key(), "devices");
  EXPECT_EQ(std::prev(chosen.end()).key(), "selected");
  const Json fresh = with_selection(json_of(R"({"other":1})"), std::nullopt);
  EXPECT_EQ(fresh, json_of(R"({"other":1,"selected":null})"));
  // A value that is no object is replaced by a new object holding just the selection.
  EXPECT_EQ(with_selection(Json(3), "k"), json_of(R"({"selected":"k"})"));
}

TEST(WithTestResult, TestedFirstThenTheStoredOnesNotReached) {
  const Json result = json_of(R"j({"devices":[{"name":"Pad Two again","key":"HID::054c:0ce6","hz":500}],
                                   "date":"2026-02-02 11:11","t":9.5})j");
  // The new entry shares its key with the stored Pad Two and replaces it despite the different
  // name. The other two follow in their stored order.
  const Json stored = with_test_result(with_selection(kStored, "XInput:1:045e:0b12"), result, std::nullopt);
  ASSERT_EQ(stored["devices"].size(), 3u);
  EXPECT_EQ(stored["devices"][0]["name"], "Pad Two again");
  EXPECT_EQ(stored["devices"][1]["name"], "Unmeasured");
  EXPECT_EQ(stored["devices"][2]["name"], "Pad One");
  EXPECT_EQ(stored["date"], "2026-02-02 11:11");
  EXPECT_EQ(stored["t"], 9.5);
  // Passing no selection keeps the stored one; the next check passes a key, which is stored
  // instead.
  EXPECT_EQ(stored["selected"], "XInput:1:045e:0b12");
  EXPECT_EQ(with_test_result(kStored, result, "HID::054c:0ce6")["selected"], "HID::054c:0ce6");
  // Keys other than the four are dropped.
  Json extra = kStored;
  extra["other"] = 1;
  EXPECT_FALSE(with_test_result(extra, result, std::nullopt).contains("other"));
}

TEST(AddMissingKeys, OnlyObjectsWithoutAKey) {
  Json data = json_of(R"j({"devices":[{"method":"HID","vid":1118,"pid":2835},{"key":5},7]})j");
  add_missing_keys(data);
  // 1118 is 0x045e and 2835 is 0x0b13; HID pads have no slot, hence the empty middle part.
  EXPECT_EQ(data["devices"][0]["key"], "HID::045e:0b13");
  // An existing key is kept even when it is not a string.
  EXPECT_EQ(data["devices"][1]["key"], 5);
  EXPECT_EQ(data["devices"][2], 7);
}

}  // namespace
}  // namespace vq::controller
