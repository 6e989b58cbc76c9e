/*
 * Builds frame rings of constant frame time and busy shares, and checks which limiter
 * limiter_verdict names for them: GPU, CPU, both, a loading screen or a frame cap. Cap hints reach
 * the verdict through the FrameHub, so each test uses its own hub to keep hints from leaking into
 * another. The last two tests call detect_frame_cap and cap_candidates directly.
 */
#include "frames/limiter_verdict.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vq::frames {
namespace {

using base::Json;

constexpr double kNaN = NAN;

// `count` frames of `ft` ms with GPU-busy and CPU-busy shares of the frame time (NaN for none).
FrameRings steady(std::size_t count, double ft, double gpu_share, double cpu_share, double wait_ms = kNaN) {
  FrameRings r;
  for (std::size_t i = 0; i < count; ++i) {
    r.ft.push_back(ft);
    r.gb.push_back(std::isnan(gpu_share) ? kNaN : gpu_share * ft);
    r.cb.push_back(std::isnan(cpu_share) ? kNaN : cpu_share * ft);
    r.cw.push_back(wait_ms);
    // The five rings grow together, so an index means the same frame in each; a missing figure is
    // held as NaN, not left out.
    r.gq.push_back(kNaN);
  }
  return r;
}

TEST(LimiterVerdict, TooFewFramesOrNoGpuDataGiveTheDefault) {
  FrameHub hub;
  // Ten frames of 300 ms span 3 s, so the count falls short, not the time. The CPU figure is
  // withheld too, although the ring has one.
  const LimiterResult ten = limiter_verdict(steady(10, 300, 0.9, 0.5), hub);
  EXPECT_EQ(ten.bottleneck, (Json{{"label", "—"}, {"level", "gray"}, {"ratio", nullptr}, {"who", nullptr}}));
  EXPECT_TRUE(ten.cpu_busy_ms.is_null());

  const LimiterResult no_gpu = limiter_verdict(steady(300, 10, kNaN, 0.5), hub);
  EXPECT_EQ(no_gpu.bottleneck["who"], nullptr);
  EXPECT_DOUBLE_EQ(no_gpu.cpu_busy_ms.get<double>(), 5);
  EXPECT_TRUE(no_gpu.gpu_busy_ms.is_null());
}

TEST(LimiterVerdict, RatioTable) {
  FrameHub hub;
  struct Case {
    double gpu, cpu;
    const char* who;
  };
  // The hub has no hints, so the shares alone decide. With both known, 0.88 against 0.92 is too
  // close to call; with the CPU share missing, the GPU share decides alone: 0.9, 0.75 and 0.55
  // give gpu, mixed and cpu.
  for (const Case& c :
       {Case{0.95, 0.5, "gpu"}, Case{0.5, 0.95, "cpu"}, Case{0.88, 0.92, "mixed"}, Case{0.85, 0.6, "mixed"},
        Case{0.6, 0.7, "cpu"}, Case{0.9, kNaN, "gpu"}, Case{0.75, kNaN, "mixed"}, Case{0.55, kNaN, "cpu"}}) {
    const Json b = limiter_verdict(steady(400, 10, c.gpu, c.cpu), hub).bottleneck;
    EXPECT_EQ(b["who"], c.who) << c.gpu << " " << c.cpu;
  }
}

TEST(LimiterVerdict, LoadingScreenWinsOverACap) {
  FrameHub hub;
  hub.cap_hints.lock()->push_back(Json{{"fps", 16.6}, {"src", "el juego"}});
  // Frames of 60 ms are 16.67 FPS, close to the 16.6 hint, so a cap would fit here as well.
  const Json b = limiter_verdict(steady(100, 60, 0.3, kNaN), hub).bottleneck;
  EXPECT_EQ(b["who"], "load");
  EXPECT_EQ(b["label"], "Carga / menú");
}

TEST(LimiterVerdict, ACapNeedsAStableRateCloseToAHint) {
  FrameHub hub;
  hub.cap_hints.lock()->push_back(Json{{"fps", 144}, {"src", "el límite del juego"}});
  const double ft144 = 1000.0 / 144;
  const Json capped = limiter_verdict(steady(144 * 5, ft144, 0.55, kNaN), hub).bottleneck;
  EXPECT_EQ(capped["who"], "cap");
  EXPECT_EQ(capped["cap_src"], "el límite del juego");
  EXPECT_EQ(
      capped["hint"],
      "Tus FPS están topados a 144 por el límite del juego: ni el CPU ni la GPU van al máximo. No es un "
      "cuello de botella.");

  // 140 FPS is steady but 4 away from the hint, so the verdict falls back to the shares.
  const Json at140 = limiter_verdict(steady(140 * 5, 1000.0 / 140, 0.55, kNaN), hub).bottleneck;
  EXPECT_EQ(at140["who"], "cpu");

  // Under three seconds there are only two closed one-second groups: never stable.
  const Json short_run = limiter_verdict(steady(144 * 2 + 100, ft144, 0.55, kNaN), hub).bottleneck;
  EXPECT_EQ(short_run["who"], "cpu");
}

TEST(DetectFrameCap, TheClosestHintWinsAndATieKeepsTheEarlier) {
  const std::vector<double> ft(144 * 5, 1000.0 / 144);
  // The distances to 144 are 3, 1 and 1: b and c tie, and b stands first.
  const std::vector<Json> hints{Json{{"fps", 141}, {"src", "a"}}, Json{{"fps", 145}, {"src", "b"}},
                                Json{{"fps", 143}, {"src", "c"}}};
  EXPECT_EQ((*detect_frame_cap(144, ft, hints))["src"], "b");
  const std::vector<Json> text_fps{Json{{"fps", "144"}, {"src", "x"}}};
  EXPECT_FALSE(detect_frame_cap(144, ft, text_fps));
}

TEST(CapCandidates, VsyncAddsTheRefreshRateAndTheReflexCap) {
  FrameHub hub;
  *hub.refresh_hz.lock() = 165.0;
  EXPECT_TRUE(cap_candidates(hub).empty());
  *hub.vsync.lock() = true;
  const std::vector<Json> candidates = cap_candidates(hub);
  ASSERT_EQ(candidates.size(), 2u);
  EXPECT_EQ(candidates[0]["fps"], 165.0);
  // 165 - 165 * 165 / 3600 = 157.4375, which is 157.4 to one decimal.
  EXPECT_DOUBLE_EQ(candidates[1]["fps"].get<double>(), 157.4);
}

}  // namespace
}  // namespace vq::frames
