/*
 * Feeds hand-built samples to latency_summary and lists of mode names to present_mode_summary,
 * then compares the JSON and the event that come back. Time goes in as a plain number of seconds,
 * so no clock is involved. The latency list runs from oldest to newest, while the sources list
 * runs newest first.
 */
#include "frames/latency_summary.h"

#include <gtest/gtest.h>

namespace vq::frames {
namespace {

using base::Json;

TEST(LatencySummary, NullWithoutSamples) {
  const LatencySummary s = latency_summary(LatencyInputs{}, 100);
  EXPECT_TRUE(s.pc_latency.is_null());
  EXPECT_FALSE(s.event);
}

TEST(LatencySummary, FiguresAndTheirSource) {
  LatencyInputs in;
  in.latency.assign(90, 10);
  in.latency.back() = 100;
  in.frames_in_second = 240;
  in.sources = std::vector<LatencySource>(120, LatencySource::pcl);
  in.sources.insert(in.sources.begin(), 120, LatencySource::est);  // newest first: est is met first
  const Json pc = latency_summary(in, 100).pc_latency;
  // The second's 240 frames exceed the 90 samples, so the mean takes the whole list: 990 / 90 =
  // 11.
  EXPECT_DOUBLE_EQ(pc["value"].get<double>(), (89 * 10 + 100) / 90.0);
  EXPECT_EQ(pc["baseline"], 10.0);
  EXPECT_NEAR(pc["p99"].get<double>(), 10 + 0.11 * 90, 1e-9);  // pos 88.11 between 10 and 100
  EXPECT_EQ(pc["src"], "est");
  EXPECT_EQ(pc["src_label"], "Estimado (render + espera de entrada)");
  EXPECT_TRUE(pc["render"].is_null());

  LatencyInputs one;
  one.latency = {20};
  const Json single = latency_summary(one, 100).pc_latency;
  EXPECT_EQ(single["value"], 20.0);
  EXPECT_EQ(single["p99"], 20.0);
  EXPECT_EQ(single["src"], nullptr);
  EXPECT_EQ(single["src_label"], "");
}

TEST(LatencySummary, AJumpRaisesOneEventAfterTheQuietStart) {
  LatencyInputs in;
  in.latency.assign(4'000, 16);
  // These ten newest samples fill the last second, so its 31 ms stands against the 16 ms of the
  // 4,000 before them.
  in.latency.insert(in.latency.end(), 10, 31);
  in.frames_in_second = 10;
  in.stretch_start = 0;
  const LatencySummary s = latency_summary(in, 100);
  ASSERT_TRUE(s.event);
  EXPECT_EQ(s.event->kind, "lag");
  EXPECT_EQ(s.event->level, "yellow");
  EXPECT_EQ(s.event->text, "Pico de input lag: 31 ms (lo normal es 16 ms)");

  // An event four seconds ago holds back the next one. The field is then reset, so that the young
  // stretch, also four seconds old, is tested by itself.
  in.last_lag_event = 96;
  EXPECT_FALSE(latency_summary(in, 100).event);
  in.last_lag_event = 0;
  in.stretch_start = 96;
  EXPECT_FALSE(latency_summary(in, 100).event);
}

TEST(PresentModeSummary, RatesTheMostFrequentMode) {
  struct Case {
    std::vector<std::string> modes;
    const char* label;
    const char* level;
  };
  // The level ignores letter case while the label keeps the spelling received. In the last list
  // two modes tie at two each, and the one met first wins.
  for (const Case& c : {
           Case{{}, "—", "gray"},
           Case{{"Hardware: Independent Flip"}, "Hardware: Independent Flip", "green"},
           Case{{"Composed: Copy with GPU GDI"}, "Composed: Copy with GPU GDI", "red"},
           Case{{"COMPOSED: FLIP"}, "COMPOSED: FLIP", "yellow"},
           Case{{"Hardware: Legacy Flip"}, "Hardware: Legacy Flip", "green"},
           Case{{"Unknown"}, "Unknown", "gray"},
           Case{{"Composed: Flip", "Hardware: Legacy Flip", "Hardware: Legacy Flip", "Composed: Flip"},
                "Composed: Flip",
                "yellow"},
       }) {
    EXPECT_EQ(present_mode_summary(c.modes), (Json{{"label", c.label}, {"level", c.level}}));
  }
}

}  // namespace
}  // namespace vq::frames
