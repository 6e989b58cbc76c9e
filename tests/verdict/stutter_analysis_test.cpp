/*
 * Checks how a capture's stutters are found, joined and explained, along with the windowed median
 * helper. The tests build a steady series, plant long frames, busy times, sensor samples or live
 * events in it, and read the JSON that spike_cause_analysis returns. Where samples are added or
 * moved, index_samples() is called before the analysis. The analysis's second argument picks the
 * language of its sentences: false gives Spanish and true English.
 */
#include "verdict/stutter_analysis.h"

#include <gtest/gtest.h>

#include <string>

namespace vq::verdict {
namespace {

using base::Json;

CaptureSeries steady(std::size_t n, double ft) {
  CaptureSeries s;
  s.ft.assign(n, ft);
  return s;
}

// 10 ms frames with a 100 ms stutter every 300 frames (about three seconds apart).
constexpr std::size_t kSpacing = 300;

// The extra block leaves 300 steady frames before the first stutter and 299 after the last, so
// none sits at an edge of the capture. Three stutters make 1200 frames, with long ones at 300, 600
// and 900.
CaptureSeries periodic_stutters(std::size_t count) {
  CaptureSeries s = steady(kSpacing * (count + 1), 10);
  for (std::size_t k = 1; k <= count; ++k) s.ft[kSpacing * k] = 100;
  return s;
}

// The sum includes the frame itself, so this is the moment the frame ended, in seconds. Frame 300
// of a periodic capture ends at 3.1 s: 300 × 10 ms plus 100 ms.
double time_at(const CaptureSeries& s, std::size_t frame) {
  double t = 0;
  for (std::size_t i = 0; i <= frame; ++i) t += s.ft[i] / 1000;
  return t;
}

// The member pointer picks the one reading to fill; the others keep their defaults, so a test can
// trigger a single context reason.
SensorSample sample_at(double t, SampleReading key, double value) {
  SensorSample sample;
  sample.t = t;
  sample.*key = value;
  return sample;
}

// The range excludes its end: (1, 4) covers the absent value, 1 and 3. Absent values are dropped
// before the middle is taken, and a range with none present gives no median.
TEST(WindowMedian, TakesTheUpperMiddlePresentValueInsideTheSeries) {
  const std::vector<std::optional<double>> series{4, std::nullopt, 1, 3, 2};
  EXPECT_EQ(window_median(series, 0, 5), 3.0);  // 1 2 3 4: the upper middle
  EXPECT_EQ(window_median(series, 1, 4), 3.0);  // 1 3
  EXPECT_EQ(window_median(series, 2, 3), 1.0);
  EXPECT_EQ(window_median(series, 3, 50), 3.0);  // past the end counts as absent
  EXPECT_FALSE(window_median(series, 1, 2));
  EXPECT_FALSE(window_median({}, 0, 10));
}

TEST(StutterAnalysis, SteadyCaptureHasNoStutters) {
  const Json r = spike_cause_analysis(steady(1000, 16.7), false);
  EXPECT_EQ(r["window"], 41);
  EXPECT_EQ(r["events"], 0);
  EXPECT_EQ(r["level"], "green");
  EXPECT_EQ(r["main"], "none");
  EXPECT_EQ(r["var"], Json::array({100.0, 0.0, 0.0, 0.0, 0.0}));
  EXPECT_EQ(r["explain"], Json::array({"Sin tirones con el criterio de CapFrameX (ningún cuadro pasó de 2.5 "
                                       "veces el promedio de los cuadros de alrededor)."}));
  EXPECT_TRUE(r["list"].empty());
  EXPECT_EQ(r["factor"], 2.5);
  EXPECT_EQ(r["low_fps"], 25.0);

  // The window adapts to the capture: 41 frames for the 16.7 ms series, 20 for 200 frames of 4 ms,
  // and 3 when the frames take no time.
  EXPECT_EQ(spike_cause_analysis(steady(200, 4), false)["window"], 20);
  // A total time of zero leaves the time shares without a divisor, so they are null, while the
  // rate per minute is a plain 0.
  const Json zeros = spike_cause_analysis(steady(200, 0), false);
  EXPECT_EQ(zeros["window"], 3);
  EXPECT_TRUE(zeros["time_pct"].is_null());
  EXPECT_TRUE(zeros["low_time_pct"].is_null());
  EXPECT_EQ(zeros["per_min"], 0.0);
  EXPECT_EQ(zeros["level"], "green");
  EXPECT_TRUE(spike_cause_analysis(CaptureSeries{}, false)["list"].empty());
}

// The first and third long frames end 0.72 s apart, further than the 0.6 s gap that splits off the
// fourth. Closeness therefore cannot be measured from a stutter's first frame; a chain of short
// gaps keeps it going.
TEST(StutterAnalysis, CloseStutterFramesMakeOneStutterAtTheLongest) {
  CaptureSeries s = steady(600, 10);
  s.ft[5] = 100;  // inside the first window: slow time, never a stutter
  s.ft[200] = 60;
  s.ft[230] = 80;  // 0.35 s later
  s.ft[260] = 60;
  s.ft[315] = 60;  // 0.6 s after the third
  const Json r = spike_cause_analysis(s, false);
  EXPECT_EQ(r["events"], 2);
  ASSERT_EQ(r["list"].size(), 2u);
  EXPECT_EQ(r["list"][0]["ft"], 80.0);
  EXPECT_EQ(r["list"][0]["base"], 10.0);
  EXPECT_EQ(r["list"][1]["ft"], 60.0);
  // Each term after 600 × 10 is what a planted frame adds to its 10 ms: 90 for the 100 ms frame,
  // 70 for the 80 ms one, 50 for each of 60 ms. The total is 6310 ms.
  const double total = 600 * 10 + 90 + 50 + 70 + 50 + 50;
  // The 60 and 80 ms frames are also slower than 25 FPS, but their time goes to the stutter share
  // (60 + 80 + 60 + 60 = 260 ms). Slow time holds just the 100 ms of frame 5. The count share uses
  // the four frames, not the two joined stutters.
  EXPECT_NEAR(r["low_time_pct"].get<double>(), 100 / total * 100, 0.01);
  EXPECT_NEAR(r["time_pct"].get<double>(), 260 / total * 100, 0.01);
  EXPECT_NEAR(r["count_pct"].get<double>(), 4.0 / 600 * 100, 0.01);
}

TEST(StutterAnalysis, RunningTimeGoingBackwardsStillStartsAStutter) {
  // A damaged capture: a hugely negative frame puts every later frame before the start.
  CaptureSeries s = steady(300, 10);
  s.ft[0] = -20000;
  s.ft[150] = 200;
  const Json r = spike_cause_analysis(s, false);
  EXPECT_EQ(r["events"], 1);
  ASSERT_EQ(r["list"].size(), 1u);
  EXPECT_EQ(r["list"][0]["ft"], 200.0);
  // Frame 150 ends at −20 + 1.49 + 0.2 = −18.31 s. The first stutter must be accepted although its
  // time lies below zero.
  EXPECT_LT(r["list"][0]["t"].get<double>(), -18);
}

// A rise is the busy time at the stutter minus its usual 5 or 6 ms: a card time of 35 gives 30, a
// processor time of 40 gives 34. A rise of exactly half the excess, 25 ms, is enough to blame a
// side. With one reading missing both rises are null, even though the processor's alone would have
// qualified.
TEST(StutterAnalysis, SideFollowsTheBusyTimeThatRose) {
  struct Case {
    std::optional<double> gb, cb;  // at the stutter frame; elsewhere 5 and 6 ms
    const char* side;
    Json dcpu, dgpu;
    const char* main;
  };
  const Case cases[] = {
      {35, 6, "gpu", 0.0, 30.0, "gpu"},  // excess 50 ms: half of it is 25
      {5, 40, "cpu", 34.0, 0.0, "cpu"},
      {30, 31, "gpu", 25.0, 25.0, "gpu"},  // equal rises: the card
      {30, 32, "cpu", 26.0, 25.0, "cpu"},
      {15, 20, "system", 14.0, 10.0, "system"},  // both rises below half the excess
      {std::nullopt, 40, "unknown", nullptr, nullptr, "unknown"},
  };
  for (const Case& c : cases) {
    CaptureSeries s = steady(400, 10);
    s.gb.assign(400, 5.0);
    s.cb.assign(400, 6.0);
    s.ft[200] = 60;
    s.gb[200] = c.gb;
    s.cb[200] = c.cb;
    const Json r = spike_cause_analysis(s, false);
    ASSERT_EQ(r["events"], 1) << c.side;
    const Json& event = r["list"][0];
    EXPECT_EQ(event["side"].get<std::string>(), c.side);
    EXPECT_EQ(event["dcpu"], c.dcpu) << c.side;
    EXPECT_EQ(event["dgpu"], c.dgpu) << c.side;
    EXPECT_EQ(r["main"].get<std::string>(), c.main) << c.side;
    const bool known = std::string(c.side) != "unknown";
    // Every stutter unknown: no side is blamed and no side's explanation is given.
    EXPECT_EQ(r["explain"].size(), known ? 2u : 1u) << c.side;
    if (!known) {
      EXPECT_EQ(r["shares"], Json::array({0, 0, 0}));
    }
  }
}

TEST(StutterAnalysis, BusyTimesMissingAroundTheStutterLeaveItsSideUnknown) {
  CaptureSeries s = steady(400, 10);
  s.ft[200] = 60;
  // The frames before the stutter have no readings and the lists end right after it, so its own 40
  // ms has no usual level to be compared with.
  s.gb.assign(201, std::nullopt);
  s.cb.assign(201, std::nullopt);
  s.gb[200] = 40;
  s.cb[200] = 40;
  EXPECT_EQ(spike_cause_analysis(s, false)["list"][0]["side"], "unknown");
}

// The sample 1.6 s before the stutter is out of reach and the one 1.4 s after it is within. The
// background load of the far sample must therefore not appear among the reasons.
TEST(StutterAnalysis, NearestSampleWithinReachGivesTheContextReasons) {
  CaptureSeries s = periodic_stutters(3);
  const double t = time_at(s, kSpacing);
  SensorSample near;
  near.t = t + 1.4;
  near.game_io = 55;
  near.dl_mbs = 2.25;
  near.vram_pct = 91.9;  // below its threshold
  near.dpc_pct = 4;
  s.samples = {sample_at(t - 1.6, &SensorSample::bg_cpu, 50), near};
  s.index_samples();
  Json r = spike_cause_analysis(s, false);
  EXPECT_EQ(r["list"][0]["why"],
            Json::array({"el juego leía del disco (55 MB/s: cargando texturas o una zona)",
                         "el juego descargaba (2.2 MB/s, probablemente texturas bajo demanda)",
                         "pico alto de drivers/DPC (4.0 %: revisa drivers de audio, red o "
                         "software RGB)"}));
  // "disk", "download" and "dpc" once each with three stutters: the word sorting last wins.
  EXPECT_EQ(r["explain"].back(),
            "1 coincidieron con picos altos de drivers/DPC (revisa drivers de red, audio o "
            "software RGB).");

  // Both samples are now 1.6 s away, so no reason is left.
  s.samples[1].t = t + 1.6;
  s.index_samples();
  r = spike_cause_analysis(s, true);
  EXPECT_TRUE(r["list"][0]["why"].empty());
}

TEST(StutterAnalysis, OneContextCauseIsWorthASentenceOnlyAmongFewStutters) {
  // One hit in three stutters earns the sentence and one in four does not. Comparing with count ==
  // 3 checks both outcomes in a single line.
  for (std::size_t count : {3u, 4u}) {
    CaptureSeries s = periodic_stutters(count);
    s.samples = {sample_at(time_at(s, kSpacing), &SensorSample::bg_cpu, 20)};
    s.index_samples();
    const Json r = spike_cause_analysis(s, true);
    const std::string last = r["explain"].back().get<std::string>();
    EXPECT_EQ(last == "1 of them happened while other programs were using the processor.", count == 3)
        << count;
  }

  // Two causes with two hits each out of four stutters: the tie goes to "vram", which sorts after
  // "disk".
  CaptureSeries s = periodic_stutters(4);
  for (std::size_t k : {1u, 2u})
    s.samples.push_back(sample_at(time_at(s, kSpacing * k), &SensorSample::game_io, 80));
  for (std::size_t k : {3u, 4u})
    s.samples.push_back(sample_at(time_at(s, kSpacing * k), &SensorSample::vram_pct, 95));
  s.index_samples();
  EXPECT_EQ(spike_cause_analysis(s, false)["explain"].back(), "2 coincidieron con la VRAM llena.");
}

TEST(StutterAnalysis, LiveCauseIsTheSentenceAfterTheLastSeparator) {
  CaptureSeries s = periodic_stutters(3);
  const double t1 = time_at(s, kSpacing), t2 = time_at(s, 2 * kSpacing), t3 = time_at(s, 3 * kSpacing);
  // The first two events both lie within reach of the first stutter, and list order beats
  // closeness. A text without a separator is used whole, an event without a time is passed over,
  // and one that names no probable cause gives null. The English phrase is recognised even though
  // Spanish output is asked for.
  s.events = {
      {t1 - 1.0, "Tirón \u00b7 detalle \u00b7 la VRAM, causa probable del tirón"},
      {t1, "otra causa probable"},  // later in the list: the first event wins
      {t2 + 1.0, "Hitch: probable cause is the disk"},
      {std::nullopt, "sin hora, causa probable"},
      {t3, "Tirón \u00b7 sin causa"},
  };
  const Json r = spike_cause_analysis(s, false);
  EXPECT_EQ(r["list"][0]["live"], "la VRAM, causa probable del tirón");
  EXPECT_EQ(r["list"][1]["live"], "Hitch: probable cause is the disk");
  EXPECT_TRUE(r["list"][2]["live"].is_null());
}

TEST(StutterAnalysis, ListsFortyStuttersAndCountsThemAll) {
  CaptureSeries s = periodic_stutters(45);
  s.gb.assign(s.ft.size(), 5.0);
  s.cb.assign(s.ft.size(), 6.0);
  // The processor's busy time rises by 74 ms, more than half of the 90 ms excess, so the 45
  // stutters fall on its side.
  for (std::size_t k = 1; k <= 45; ++k) s.cb[kSpacing * k] = 80;
  const Json r = spike_cause_analysis(s, true);
  EXPECT_EQ(r["events"], 45);
  EXPECT_EQ(r["list"].size(), 40u);
  EXPECT_EQ(r["by"], (Json{{"cpu", 45}, {"gpu", 0}, {"system", 0}}));
  EXPECT_EQ(r["shares"], Json::array({100, 0, 0}));
  // The type is tested separately, so a 100.0 would fail here even if it compared equal to 100.
  EXPECT_TRUE(r["shares"][0].is_number_integer());
  EXPECT_EQ(r["level"], "red");
  // The capture lasts 138 s plus 45 × 0.09 s, about 142 s, which makes 45 stutters 19.0 per
  // minute.
  EXPECT_EQ(r["explain"][0].get<std::string>().substr(0, 32), "45 stutters (19.0 per minute). T");
  EXPECT_EQ(r["explain"][1].get<std::string>().substr(0, 29), "Most came from the processor:");
}

}  // namespace
}  // namespace vq::verdict
