#include "verdict/capture_series.h"

#include <gtest/gtest.h>

#include "base/json.h"

namespace vq::verdict {
namespace {

using base::Json;

TEST(CaptureSeries, ReadsEachKeyOnceAndKeepsFramesAligned) {
  Json capture = {
      {"ft", Json::array({16.5, nullptr, "x", 7})},
      {"gb", Json::array({10.0, nullptr, 3})},
      {"cb", "not an array"},
      {"sensors",
       Json::array({Json{{"t", 1},
                         {"vram_pct", 90.5},
                         {"game_io", "fast"},
                         {"bg_top", Json::array({Json::array({"chrome", 12.5}), Json::array({7, 3}), "bad",
                                                 Json::array({"obs"})})}},
                    5, Json{{"t", 2u}, {"dl_mbs", -3}}})},
      {"events", Json::array({Json{{"t", 1.5}, {"text", "a"}}, Json{{"t", "soon"}}})},
      {"context", Json{{"dlss_letter", "K"}, {"start_ts", 1700000000}, {"vram_total_gb", nullptr}}},
  };
  const CaptureSeries s = CaptureSeries::from_capture(capture);

  EXPECT_EQ(s.ft, (std::vector<double>{16.5, 0, 0, 7}));
  ASSERT_EQ(s.gb.size(), 3u);
  EXPECT_EQ(s.gb[0], 10.0);
  EXPECT_FALSE(s.gb[1]);
  EXPECT_EQ(s.gb[2], 3.0);
  EXPECT_TRUE(s.cb.empty());

  ASSERT_EQ(s.samples.size(), 3u);
  EXPECT_EQ(s.samples[0].vram_pct, 90.5);
  EXPECT_FALSE(s.samples[0].game_io);
  ASSERT_EQ(s.samples[0].bg_top.size(), 1u);
  EXPECT_EQ(s.samples[0].bg_top[0].name, "chrome");
  EXPECT_FALSE(s.samples[1].t);  // not an object: a sample with no readings
  EXPECT_EQ(s.samples[2].dl_mbs, -3.0);
  EXPECT_EQ(sample_numbers(s.samples, &SensorSample::t), (std::vector<double>{1, 2}));

  ASSERT_EQ(s.events.size(), 2u);
  EXPECT_EQ(s.events[0].text, "a");
  EXPECT_FALSE(s.events[1].t);
  EXPECT_EQ(s.context.dlss_letter, "K");
  EXPECT_EQ(s.context.start_ts, 1700000000.0);
  EXPECT_FALSE(s.context.vram_total_gb);
}

TEST(CaptureSeries, AnythingButAnObjectGivesEmptySeries) {
  for (const Json& capture : {Json(), Json::array({1, 2}), Json("ft")}) {
    const CaptureSeries s = CaptureSeries::from_capture(capture);
    EXPECT_TRUE(s.ft.empty() && s.samples.empty() && s.events.empty());
    EXPECT_EQ(s.nearest_sample(1.0), nullptr);
  }
}

TEST(CaptureSeries, NearestSampleIsFoundWhateverTheSampleOrder) {
  // Times out of order, a repeated time and an untimed sample, as a damaged capture may hold.
  Json sensors = Json::array({Json{{"t", 5}, {"ram_pct", 0}}, Json{{"t", 1}, {"ram_pct", 1}},
                              Json{{"ram_pct", 2}}, Json{{"t", 3}, {"ram_pct", 3}},
                              Json{{"t", 3}, {"ram_pct", 4}}, Json{{"t", 9}, {"ram_pct", 5}}});
  const CaptureSeries s = CaptureSeries::from_capture(Json{{"sensors", sensors}});
  struct Case {
    double t;
    double ram_pct;  // identifies the sample expected
  };
  const Case cases[] = {
      {-5, 1},                         // before all timed samples: the untimed one is a billion seconds away
      {3, 3},                          // of two samples at the same time, the earlier
      {2, 1},                          // halfway between t=1 (index 1) and t=3 (index 3): the earlier sample
      {4, 0},                          // halfway between t=3 (index 3) and t=5 (index 0): index 0 is earlier
      {7, 0},                          // halfway between t=5 (index 0) and t=9 (index 5)
      {7.01, 5}, {1e6, 5}, {-2e9, 2},  // closer to the untimed sample
  };
  for (const Case& c : cases) {
    const SensorSample* nearest = s.nearest_sample(c.t);
    ASSERT_NE(nearest, nullptr);
    EXPECT_EQ(nearest->ram_pct, c.ram_pct) << "t=" << c.t;
  }
}

}  // namespace
}  // namespace vq::verdict
