#include "frames/spike_detector.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vq::frames {
namespace {

using base::Json;
using Series = std::vector<std::optional<double>>;

const Series kNone;

Json spikes(const std::vector<double>& ft, const Series& gb = kNone, const Series& cb = kNone,
            const Series& cw = kNone) {
  return detect_spikes(ft, gb, cb, cw);
}

TEST(DetectSpikes, FewFramesHaveNoSpike) {
  std::vector<double> ft(30, 10);
  ft.push_back(100);  // frame 30 is the first judged
  ft[10] = 200;
  const Json r = spikes(std::vector<double>(ft.begin(), ft.begin() + 30));
  EXPECT_EQ(r["n"], 0u);
  EXPECT_EQ(r["side"], "unk");
  EXPECT_EQ(r["sides"], (Json{{"gpu", 0}, {"cpu", 0}, {"wait", 0}, {"unk", 0}}));
  EXPECT_TRUE(r["extra_ms"].is_null());
  EXPECT_TRUE(r["period"].is_null());
  EXPECT_EQ(r["has_cw"], false);
  EXPECT_EQ(spikes(ft)["n"], 1u);
}

TEST(DetectSpikes, ThresholdAndGap) {
  struct Case {
    double base, spike;
    std::size_t n;
  };
  // P = 4 ms: the threshold is P + 2; P = 10 ms: 1.4 × P. Equal is not a spike.
  for (const Case& c :
       {Case{4, 6, 0}, Case{4, 6.01, 1}, Case{10, 14, 0}, Case{10, 14.01, 1}, Case{10, 700, 0}}) {
    std::vector<double> ft(100, c.base);
    ft[60] = c.spike;
    EXPECT_EQ(spikes(ft)["n"], c.n) << c.base << " " << c.spike;
  }
  std::vector<double> two_apart(100, 10);
  two_apart[50] = two_apart[52] = 30;
  EXPECT_EQ(spikes(two_apart)["n"], 1u);
  std::vector<double> three_apart(100, 10);
  three_apart[50] = three_apart[53] = 30;
  EXPECT_EQ(spikes(three_apart)["n"], 2u);
}

TEST(DetectSpikes, LongFramesStayOutOfDurationAndMedianButMoveTheClock) {
  std::vector<double> ft(100, 10);
  ft[40] = 700;
  const Json r = spikes(ft);
  EXPECT_EQ(r["dur"], 0.99);
  EXPECT_EQ(r["med"], 10.0);
  EXPECT_EQ(r["n"], 0u);
  const Json all_long = spikes(std::vector<double>(50, 800));
  EXPECT_EQ(all_long["dur"], 0.0);
  EXPECT_TRUE(all_long["per_10s"].is_null());
  EXPECT_TRUE(all_long["med"].is_null());
}

TEST(DetectSpikes, CausesFromTheBusyTimes) {
  std::vector<double> ft(200, 10);
  Series gb(200, 8.0), cb(200, 5.0), cw(200, 1.0);
  ft[50] = 30;  // E = 20, H = 10
  gb[50] = 19;  // GPU rise 11
  ft[100] = 30;
  cb[100] = 16;  // CPU rise 11
  ft[150] = 30;
  cw[150] = 12;  // wait rise 11
  ft[180] = 30;  // nothing rose
  const Json r = spikes(ft, gb, cb, cw);
  EXPECT_EQ(r["sides"], (Json{{"gpu", 1}, {"cpu", 1}, {"wait", 1}, {"unk", 1}}));
  EXPECT_EQ(r["side"], "mixed");
  EXPECT_EQ(r["has_cw"], true);
  EXPECT_EQ(r["extra_ms"], 20.0);
  EXPECT_EQ(r["ft_ms"], 30.0);

  // Without wait data a spike where neither part got busier waited; no CPU data leaves it unknown.
  const Json no_wait = spikes(ft, gb, cb);
  EXPECT_EQ(no_wait["sides"], (Json{{"gpu", 1}, {"cpu", 1}, {"wait", 2}, {"unk", 0}}));
  const Json gpu_only = spikes(ft, gb);
  EXPECT_EQ(gpu_only["sides"], (Json{{"gpu", 1}, {"cpu", 0}, {"wait", 0}, {"unk", 3}}));
  EXPECT_EQ(gpu_only["side"], "gpu");
}

TEST(DetectSpikes, NaNWaitValuesStillCountAsPresent) {
  std::vector<double> ft(100, 10);
  ft[60] = 30;
  const Json r = spikes(ft, kNone, kNone, Series(100, NAN));
  EXPECT_EQ(r["has_cw"], true);
  EXPECT_EQ(r["sides"]["unk"], 1u);
}

TEST(DetectSpikes, RegularSpikesArePeriodic) {
  // 10 ms frames with a 30 ms spike every 100 frames: one spike a second.
  auto series = [](std::size_t spikes_count) {
    std::vector<double> ft;
    for (std::size_t s = 0; s < spikes_count; ++s) {
      for (int i = 0; i < 99; ++i) ft.push_back(10);
      ft.push_back(30);
    }
    return ft;
  };
  const Json five = spikes(series(5));
  EXPECT_EQ(five["n"], 5u);
  EXPECT_TRUE(five["period"].is_null());
  const Json twelve = spikes(series(12));
  EXPECT_EQ(twelve["n"], 12u);
  EXPECT_EQ(twelve["period"], 1.02);  // each cycle is 99 × 10 ms + 30 ms
  EXPECT_EQ(twelve["regular"], 1.0);
}

TEST(DetectSpikes, ANaNFrameTimeLeavesTheSpikesWithoutARhythm) {
  // A NaN frame time makes every later running time NaN; those times are kept for the period scan
  // (they are not above 300 s), which then finds no period, and nothing reads past the kept times.
  std::vector<double> ft(400, 10);
  ft[20] = std::nan("");
  for (std::size_t i = 40; i < ft.size(); i += 40) ft[i] = 60;
  const Json r = spikes(ft);
  EXPECT_EQ(r["n"], 9u);
  EXPECT_TRUE(r["period"].is_null());
  EXPECT_TRUE(r["regular"].is_null());
}

TEST(MedianValid, NeedsHalfTheRangeValid) {
  const Series s{1.0, std::nullopt, 3.0, -1.0, 5.0, NAN};
  EXPECT_EQ(median_valid(s, 0, 3), 2.0);
  EXPECT_EQ(median_valid(s, 0, 100), 3.0);  // end cut to the series: 3 valid of 6
  EXPECT_FALSE(median_valid(s, 1, 4));      // 1 valid of 3
  EXPECT_FALSE(median_valid(s, 4, 4));
  EXPECT_EQ(median_valid(Series{-0.0}, 0, 1), 0.0);
}

}  // namespace
}  // namespace vq::frames
