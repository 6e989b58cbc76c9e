/*
 * Checks the short form of a capture that the index and the list use. capture_summary copies a
 * fixed set of fields, fills gaps with null or zero and reduces the events to their count. A "cal"
 * block is added at the end when the context has a usable display width. The captures are built in
 * memory, so no files are involved.
 */
#include "recorder/capture_summary.h"

#include <gtest/gtest.h>

#include "base/json.h"

namespace vq::recorder {
namespace {

using base::Json;

std::vector<std::string> keys_of(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

// Compared as a list, so the order counts too.
const std::vector<std::string> kNineKeys{"id",       "name",      "date",   "duration", "fps_avg",
                                         "fps_low1", "fps_low01", "frames", "events"};

TEST(CaptureSummary, MissingStatsAndEventsGiveNullsAndZeros) {
  // Stats that are null, of the wrong type or empty must lead to the same result, since damaged
  // captures are summarised as well.
  for (const Json& stats : {Json(nullptr), Json("x"), Json::object()}) {
    Json capture = Json::object();
    capture["id"] = "a";
    capture["stats"] = stats;
    const Json s = capture_summary(capture);
    EXPECT_EQ(keys_of(s), kNineKeys);
    EXPECT_EQ(s["id"], "a");
    EXPECT_TRUE(s["name"].is_null());
    EXPECT_TRUE(s["fps_avg"].is_null());
    EXPECT_TRUE(s["fps_low01"].is_null());
    // The counts fall back to 0 where the rates fall back to null, because an unknown rate is not
    // a rate of zero.
    EXPECT_EQ(s["frames"], 0);
    EXPECT_EQ(s["events"], 0);
  }
}

TEST(CaptureSummary, CopiesTheCaptureAndItsStats) {
  Json capture = Json::object();
  capture["id"] = "cap1";
  capture["name"] = "Partida";
  capture["date"] = "2026-12-28 21:00";
  capture["duration"] = 60.5;
  capture["stats"] = {{"frames", 3600}, {"fps_avg", 60.1}, {"fps_low1", 40}, {"fps_low01", 30.5}};
  capture["events"] = Json::array({1, 2, 3});
  const Json s = capture_summary(capture);
  EXPECT_EQ(s["duration"], 60.5);
  EXPECT_EQ(s["frames"], 3600);
  EXPECT_EQ(s["fps_low1"], 40);
  EXPECT_EQ(s["events"], 3);
  // There is no context here, so the summary keeps to its nine keys.
  EXPECT_FALSE(s.contains("cal"));
}

// Has just enough stats for the gpu_bound value and leaves the rest of the capture missing.
Json with_context(Json context) {
  Json capture = Json::object();
  capture["stats"] = {{"gpu_bound_pct", 75.5}};
  capture["context"] = std::move(context);
  return capture;
}

TEST(CaptureSummary, CalibrationOnlyWithADisplayWidth) {
  EXPECT_FALSE(capture_summary(with_context(Json::object())).contains("cal"));
  // A width of 0 counts as unknown even though the height is valid. A display given as text has no
  // width at all.
  EXPECT_FALSE(capture_summary(with_context({{"display", {{"w", 0}, {"h", 1080}}}})).contains("cal"));
  EXPECT_FALSE(capture_summary(with_context({{"display", "1920x1080"}})).contains("cal"));

  // The scale of 0 stands for no reading and becomes 100. Of the caps 0, 141 and 120, the zero is
  // ignored and the lower of the others wins.
  const Json s = capture_summary(with_context({{"cpu", "CPU"},
                                               {"gpu", "GPU"},
                                               {"display", {{"w", 2560}, {"h", 1440}}},
                                               {"render", {{"scale", 0}}},
                                               {"fps_caps", {{"a", 0}, {"b", 141}, {"c", 120}}}}));
  ASSERT_TRUE(s.contains("cal"));
  EXPECT_EQ(keys_of(s).back(), "cal");
  const Json& cal = s["cal"];
  EXPECT_EQ(keys_of(cal), (std::vector<std::string>{"cpu", "gpu", "w", "h", "scale", "gpu_bound", "cap"}));
  EXPECT_EQ(cal["cpu"], "CPU");
  EXPECT_EQ(cal["w"], 2560);
  EXPECT_EQ(cal["h"], 1440);
  EXPECT_EQ(cal["scale"], 100);
  EXPECT_EQ(cal["gpu_bound"], 75.5);
  EXPECT_EQ(cal["cap"], 120);
}

TEST(CaptureSummary, CapIsTheSmallestPositiveNumber) {
  struct Case {
    Json caps;
    Json cap;
  };
  // The first two rows have no usable cap: one holds a zero, a text and a null, the other is a
  // list instead of an object. In the third, -5 is skipped and 90.0 beats 144.5.
  const Case cases[] = {
      {{{"a", 0}, {"b", "60"}, {"c", nullptr}}, nullptr},
      {Json::array({60}), nullptr},
      {{{"a", 144.5}, {"b", -5}, {"c", 90.0}}, 90.0},
      {{{"a", 60}, {"b", 60.0}}, 60},  // the first of equals stays, integer as it was
  };
  for (const Case& c : cases) {
    // A width of 1 is enough to make the "cal" block appear.
    const Json s = capture_summary(
        with_context({{"display", {{"w", 1}}}, {"render", {{"scale", 67}}}, {"fps_caps", c.caps}}));
    EXPECT_EQ(s["cal"]["cap"], c.cap) << base::json_compact(c.caps);
    // Json treats 60 and 60.0 as equal, so the number's type needs a check of its own.
    EXPECT_EQ(s["cal"]["cap"].is_number_integer(), c.cap.is_number_integer());
    EXPECT_EQ(s["cal"]["scale"], 67);
  }
}

}  // namespace
}  // namespace vq::recorder
