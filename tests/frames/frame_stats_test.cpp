#include "frames/frame_stats.h"

#include <gtest/gtest.h>

#include <cmath>

#include "frame_fixtures.h"

namespace vq::frames {
namespace {

using testing::push_frames;
using testing::row_ft;

TEST(PushFrame, GatesTheFrameTime) {
  FrameHub hub;
  struct Case {
    std::optional<double> ft;
    bool taken;
  };
  for (const Case& c : {Case{5000.0, true}, Case{5000.1, false}, Case{0.0, false}, Case{-1.0, false},
                        Case{NAN, false}, Case{std::nullopt, false}, Case{0.01, true}}) {
    ParsedRow row;
    row.ft = c.ft;
    EXPECT_EQ(push_frame(hub, row, 100).taken, c.taken) << (c.ft ? *c.ft : -99);
  }
  EXPECT_EQ(frame_count_total(hub), 2u);
}

TEST(PushFrame, HistogramBinsAndOverflow) {
  FrameHub hub;
  push_frame(hub, row_ft(16.67), 1);
  push_frame(hub, row_ft(249.99), 1);
  push_frame(hub, row_ft(250), 1);
  const auto s = hub.stats.lock();
  EXPECT_EQ(s->histogram[333], 1u);
  EXPECT_EQ(s->histogram[4999], 1u);
  ASSERT_EQ(s->overflow.size(), 1u);
  EXPECT_EQ(s->overflow[0], 250);
  EXPECT_EQ(s->hist_count, 3u);
}

TEST(PushFrame, ChoosesTheLatencyByItsSource) {
  FrameHub hub;
  ParsedRow row = row_ft(10);
  row.pclat = 600;  // out of range
  row.inp = 40;
  row.lat = 20;
  EXPECT_EQ(push_frame(hub, row, 1).latency, 40);
  row.inp.reset();
  EXPECT_EQ(push_frame(hub, row, 1).latency, 25);  // 10 × 0.5 + 20
  row.pclat = 12;
  EXPECT_EQ(push_frame(hub, row, 1).latency, 12);
  row.pclat.reset();
  row.lat.reset();
  EXPECT_FALSE(push_frame(hub, row, 1).latency);
  const auto s = hub.stats.lock();
  ASSERT_EQ(s->latency_src.size(), 3u);
  EXPECT_EQ(s->latency_src[0], LatencySource::input);
  EXPECT_EQ(s->latency_src[1], LatencySource::est);
  EXPECT_EQ(s->latency_src[2], LatencySource::pcl);
  EXPECT_EQ(s->display_latency.size(), 3u);
}

TEST(PushFrame, NoStutterOrHitchWithoutABaseline) {
  FrameHub hub;
  double now = push_frames(hub, 10, 10, 0);
  push_frame(hub, row_ft(300), now + 6);
  EXPECT_EQ(hub.stats.lock()->stutters, 0u);
  EXPECT_EQ(hub.stats.lock()->hitches, 0u);
}

TEST(PushFrame, StuttersAndHitchesAgainstTheBaseline) {
  FrameHub hub;
  hub.stats.lock()->baseline = 10.0;
  double now = push_frames(hub, 700, 10, 0);  // 7 s of frames: past the quiet start of the stretch
  ParsedRow slow = row_ft(25);                // max(2.5 × 10, 10 + 8) = 25: not above it
  push_frame(hub, slow, now);
  EXPECT_EQ(hub.stats.lock()->stutters, 0u);

  ParsedRow hitch = row_ft(85);
  hitch.gb = 3;
  const PushResult first = push_frame(hub, hitch, now + 0.1);
  ASSERT_TRUE(first.hitch);
  EXPECT_EQ(first.hitch->event.level, "red");
  EXPECT_EQ(first.hitch->event.text, "Tirón de 85 ms (lo normal es 10.0 ms)");
  EXPECT_EQ(first.hitch->sample.gb, 3);
  // A second hitch within 1.5 s is counted, without an event.
  EXPECT_FALSE(push_frame(hub, row_ft(60), now + 1.0).hitch);
  const PushResult later = push_frame(hub, row_ft(60), now + 1.7);
  ASSERT_TRUE(later.hitch);
  EXPECT_EQ(later.hitch->event.level, "yellow");
  const auto s = hub.stats.lock();
  EXPECT_EQ(s->hitches, 3u);
  EXPECT_EQ(s->stutters, 3u);
}

TEST(PushFrame, AGapRestartsTheStretchSoNoHitchFollowsAtOnce) {
  FrameHub hub;
  hub.stats.lock()->baseline = 10.0;
  double now = push_frames(hub, 700, 10, 0);
  now += 2.6;
  push_frame(hub, row_ft(10), now);
  push_frame(hub, row_ft(100), now + 1);
  EXPECT_EQ(hub.stats.lock()->hitches, 0u);
  EXPECT_EQ(hub.stats.lock()->stutters, 1u);
}

TEST(FrameTimesSince, ServesTheNewestFramesOrNothing) {
  FrameHub hub;
  ParsedRow with_gpu;
  with_gpu.gb = 4;
  push_frames(hub, 3, 10, 0, with_gpu);
  push_frames(hub, 2, 12, 1);
  const std::uint64_t total = frame_count_total(hub);

  const auto all_new = frame_times_since(hub, total);
  ASSERT_TRUE(all_new);
  EXPECT_TRUE(all_new->ft.empty());
  EXPECT_TRUE(all_new->gb.empty());

  const auto last3 = frame_times_since(hub, total - 3);
  ASSERT_TRUE(last3);
  EXPECT_EQ(last3->ft, (std::vector<double>{10, 12, 12}));
  EXPECT_EQ(last3->gb, (std::vector<std::optional<double>>{4, std::nullopt, std::nullopt}));

  EXPECT_FALSE(frame_times_since(hub, total + 1));
  reset_frame_stats(hub, 5);
  EXPECT_FALSE(frame_times_since(hub, total));

  push_frames(hub, kFrameRingSize + 1, 1, 10);
  EXPECT_FALSE(frame_times_since(hub, 0));
  EXPECT_TRUE(frame_times_since(hub, 1));
}

TEST(FrameGenShare, CountsGeneratedFramesAmongTyped) {
  FrameHub hub;
  EXPECT_FALSE(frame_gen_share(hub));
  ParsedRow app = row_ft(10);
  app.ftype = "Application";
  push_frame(hub, app, 1);
  EXPECT_EQ(frame_gen_share(hub), 0.0);
  ParsedRow generated = row_ft(10);
  generated.ftype = "AMD_AFMF";
  push_frame(hub, generated, 1);
  ParsedRow repeated = row_ft(10);
  repeated.ftype = "REPEATED";
  push_frame(hub, repeated, 1);
  generated.ftype = "Intel_XEFG";
  push_frame(hub, generated, 1);
  EXPECT_EQ(frame_gen_share(hub), 0.5);
}

TEST(Ring, DropsTheOldestAndReusesSlots) {
  Ring<int> ring(3);
  for (int i = 1; i <= 5; ++i) ring.push(i);
  EXPECT_EQ(ring.all(), (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(ring.newest_first(2), (std::vector<int>{5, 4}));
  EXPECT_EQ(ring.newest_oldest_first(10), (std::vector<int>{3, 4, 5}));
}

}  // namespace
}  // namespace vq::frames
