/*
 * Pins the frame-time model behind the FPS estimates and two small JSON readers. An estimate takes
 * the CPU and GPU scores, a resolution and a render scale in percent, and names the slower side as
 * the limiter.
 */
#include "ratings/fps_model.h"

#include <gtest/gtest.h>

#include "base/json.h"

namespace vq::ratings {
namespace {

using base::Json;

TEST(EstimateFps, ModelAtReferenceAndOtherPoints) {
  struct Case {
    double cpu, gpu, w, h, scale;
    std::int64_t fps;
    const char* limiter;
  };
  const Case cases[] = {
      {70, 69.8, 2560, 1440, 100, 190, "gpu"},
      {70, 69.8, 2560, 1440, 99.9, 184, "gpu"},  // the upscaler costs from just under 100
      {97, 100, 1920, 1080, 100, 274, "gpu"},
      {52, 28.4, 1920, 1080, 50, 149, "gpu"},
      {24, 100, 1920, 1080, 50, 88, "cpu"},
  };
  for (const Case& c : cases) {
    const FpsEstimate estimate = estimate_fps(c.cpu, c.gpu, c.w, c.h, c.scale);
    EXPECT_EQ(estimate.fps, c.fps) << c.cpu << " " << c.gpu << " " << c.scale;
    EXPECT_EQ(estimate.limiter, c.limiter) << c.cpu << " " << c.gpu;
  }
}

TEST(EstimateFps, CalibrationScalesEachSide) {
  const Calibration faster_card{1.2, 1.0};
  // A GPU factor divides the frame time: 3.722 ms / 1.2 is about 3.10 ms. A CPU factor multiplies
  // the rate instead, so 309 becomes 339.9.
  EXPECT_DOUBLE_EQ(gpu_frame_ms(69.8, 1, 100, false, faster_card), (3.21 + 0.12 + 0.392) / 1.2);
  const Calibration faster_cpu{1.0, 1.1};
  EXPECT_DOUBLE_EQ(cpu_rate(97, faster_cpu), 309 * 1.1);
  // Of the last pair only 1.13 stretches the CPU frame; the 2.0 has no effect here.
  EXPECT_DOUBLE_EQ(cpu_frame_ms(97, {}, {1.13, 2.0}), 1000 * 1.13 / 309);
  // A tie goes to the graphics card.
  EXPECT_EQ(frame_limiter(5, 5), "gpu");
}

TEST(NonzeroNumber, OnlyNumbersOtherThanZero) {
  EXPECT_EQ(nonzero_number(Json(66.7)), 66.7);
  EXPECT_EQ(nonzero_number(Json(-3)), -3.0);
  EXPECT_EQ(nonzero_number(Json(0)), std::nullopt);
  EXPECT_EQ(nonzero_number(Json(0.0)), std::nullopt);
  EXPECT_EQ(nonzero_number(Json("66.7")), std::nullopt);
  // A boolean is not taken as the number 1.
  EXPECT_EQ(nonzero_number(Json(true)), std::nullopt);
  EXPECT_EQ(nonzero_number(Json(nullptr)), std::nullopt);
}

TEST(MemoryIssueLines, RedAndYellowItemsOnly) {
  const Json items = Json::array({
      {{"label", "Capacidad"}, {"status", "yellow"}, {"text", "Poca."}},
      {{"label", "Velocidad"}, {"status", "green"}, {"text", "Bien."}},
      {{"label", "Canales"}, {"status", "red"}, {"text", 3}},
      {{"status", "red"}},
      "not an item",
  });
  // A missing or non-string field becomes empty text, so an item with only a red status still
  // yields ": ". Entries that are not objects are skipped.
  EXPECT_EQ(memory_issue_lines(items), (std::vector<std::string>{"Capacidad: Poca.", "Canales: ", ": "}));
  EXPECT_TRUE(memory_issue_lines(Json("x")).empty());
}

}  // namespace
}  // namespace vq::ratings
