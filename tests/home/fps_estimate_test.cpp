/*
 * Pins down the frame-rate estimate of a known processor, card and screen: its bounds, the part
 * that limits it, the resolution it names and when there is no estimate. The tests start from one
 * strong PC, swap single entries of it and read the returned object, so a result traces back to
 * the entry that changed.
 */
#include "home/fps_estimate.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/translation.h"
#include "home_fixture.h"

namespace vq::home {
namespace {

using base::Json;
using testing::json;

// The extra object is merged at the top level, so a key given there replaces the whole value: an
// empty displays list leaves no display, it does not add to the two.
Json info_with(const char* extra) {
  Json info = json(R"({"cpu": "AMD Ryzen 7 7800X3D 8-Core Processor", "gpu_name": "NVIDIA GeForce RTX 4090",
                       "vram_gb": 24,
                       "displays": [{"primary": false, "width": 1920, "height": 1080},
                                    {"primary": true, "width": 2560, "height": 1440}]})");
  info.update(json(extra));
  return info;
}

TEST(FpsEstimate, BlendsTheSlowerPartAtThePrimaryDisplay) {
  const Json estimate = fps_estimate(info_with("{}"));
  ASSERT_TRUE(estimate.is_object());
  EXPECT_EQ(estimate["render"], "2560×1440");
  const std::int64_t mid = estimate["mid"].get<std::int64_t>();
  EXPECT_GT(mid, 100);
  EXPECT_EQ(estimate["low"].get<std::int64_t>() % 5, 0);
  EXPECT_LE(estimate["low"].get<std::int64_t>(), mid);
  EXPECT_GE(estimate["high"].get<std::int64_t>(), mid);
}

TEST(FpsEstimate, ASlowProcessorBoundsTheRate) {
  // A Ryzen 5 1600 against the fastest card: the processor's frame time decides.
  const Json estimate = fps_estimate(info_with(R"({"cpu": "AMD Ryzen 5 1600 Six-Core"})"));
  ASSERT_TRUE(estimate.is_object());
  EXPECT_EQ(estimate["limit"], "CPU");
  // (24 / 97)^0.9 is about 0.285, so the processor alone gives about 88 frames; the margin of 2
  // leaves room for rounding.
  const double cpu_fps = 309.0 * std::pow(24.0 / 97.0, 0.9);
  EXPECT_NEAR(estimate["mid"].get<double>(), cpu_fps, 2.0);
}

TEST(FpsEstimate, FirstDisplayWithoutPrimaryAndTheGameDisplayFirst) {
  Json info = info_with("{}");
  // With the flag off on both, the first in the list wins, although it is the smaller one.
  info["displays"][1]["primary"] = 0;
  EXPECT_EQ(fps_estimate(info)["render"], "1920×1080");
  // The fraction is cut, not rounded: 3840.7 gives 3840.
  info["game_display"] = json(R"({"w": 3840.7, "h": 2160})");
  EXPECT_EQ(fps_estimate(info)["render"], "3840×2160");
}

TEST(FpsEstimate, RenderScaleShowsBeyondOnePercent) {
  const Json scaled =
      info_with(R"({"gamecfg": {"entries": [{"key": "ResolutionMultiplier", "value": "67"}]}})");
  EXPECT_EQ(render_scale_of(scaled), 67.0);
  EXPECT_EQ(fps_estimate(scaled)["render"], "2560×1440 al 67%");
  // The English page reads the suffix with the resolution as one phrase.
  EXPECT_EQ(common::translate_text(fps_estimate(scaled)["render"].get<std::string>()),
            "2560×1440 with a 67% render scale");
  const Json near =
      info_with(R"({"gamecfg": {"entries": [{"key": "ResolutionMultiplier", "value": "100.5"}]}})");
  EXPECT_EQ(fps_estimate(near)["render"], "2560×1440");
  // Fewer pixels rendered: more frames than at full scale.
  EXPECT_GT(fps_estimate(scaled)["mid"].get<std::int64_t>(),
            fps_estimate(info_with("{}"))["mid"].get<std::int64_t>());
}

TEST(FpsEstimate, UnknownPartOrDisplayGivesNone) {
  EXPECT_EQ(fps_estimate(info_with(R"({"gpu_name": "Matrox G200"})")), Json());
  EXPECT_EQ(fps_estimate(info_with(R"({"cpu": null})")), Json());
  EXPECT_EQ(fps_estimate(info_with(R"({"displays": []})")), Json());
  // A zero width ends the estimate; it does not fall back to the primary display.
  EXPECT_EQ(fps_estimate(info_with(R"({"game_display": {"w": 0, "h": 1080}})")), Json());
}

}  // namespace
}  // namespace vq::home
