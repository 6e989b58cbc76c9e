/*
 * Checks how measured captures correct the FPS model for one CPU and graphics card pair. Each
 * fitting capture is compared with the model's prediction, and its ratio counts for the GPU side,
 * the CPU side or both. balance_calibration returns the two factors with the captures behind them,
 * and calibrated_balance places that result inside a whole balance. The tests share kArgs and
 * start from captures that match it.
 */
#include "ratings/capture_calibration.h"

#include <gtest/gtest.h>

#include "base/json.h"

namespace vq::ratings {
namespace {

using base::Json;

constexpr const char* kCpu = "Intel Core Ultra 7 265K";
constexpr const char* kGpu = "NVIDIA GeForce RTX 5070 Ti";
// What the model predicts for this pair at 2560×1440 native.
constexpr double kPredicted = 190;

const Json kArgs = {{"cpu_name", kCpu}, {"gpu_name", kGpu}, {"width", 2560}, {"height", 1440}};

// Builds a capture that counts unless a test changes it: names and size match kArgs, with no cap
// and full scale. A null gpu_bound leaves the key out, so the model's own limiter has to choose
// the side.
Json capture(const char* name, double fps_avg, Json gpu_bound = nullptr) {
  Json cal = {{"cpu", kCpu}, {"gpu", kGpu}, {"w", 2560}, {"h", 1440}, {"cap", 0}, {"scale", 100}};
  if (!gpu_bound.is_null()) cal["gpu_bound"] = gpu_bound;
  return {{"name", name}, {"fps_avg", fps_avg}, {"duration", 600}, {"cal", cal}};
}

TEST(BalanceCalibration, UpperMedianOfEachSide) {
  // The ratios are 152 / 190 = 0.8 and 228 / 190 = 1.2, and the upper of the two middle values
  // wins. Nothing feeds the CPU side, which stays at 1.0.
  const Json captures = Json::array({capture("a", 0.8 * kPredicted, 90), capture("b", 1.2 * kPredicted, 90)});
  const std::optional<Json> calibration = balance_calibration(kArgs, captures);
  ASSERT_TRUE(calibration);
  EXPECT_EQ(*calibration, Json({{"gpu", 1.2},
                                {"cpu", 1.0},
                                {"n", 2},
                                {"items", Json::array({{{"name", "a"}, {"fps", 152}, {"pred", 190}},
                                                       {{"name", "b"}, {"fps", 228}, {"pred", 190}}})}}));
}

TEST(BalanceCalibration, SidesByGpuBoundOrPredictedLimiter) {
  const std::tuple<Json, double, double> cases[] = {
      {Json(90), 1.4, 1.0},       // GPU side only, clamped
      {Json(20), 1.0, 1.4},       // CPU side only
      {Json(50), 1.4, 1.4},       // both sides
      {Json(nullptr), 1.4, 1.0},  // the model says the card limits at this resolution
      {Json("90"), 1.4, 1.0},     // not a number: by the limiter too
  };
  for (const auto& [gpu_bound, gpu, cpu] : cases) {
    // 475 FPS is far above the prediction, so a side that receives the ratio hits the 1.4 ceiling
    // and the other keeps 1.0.
    const Json calibration =
        *balance_calibration(kArgs, Json::array({capture("x", 2.5 * kPredicted, gpu_bound)}));
    EXPECT_EQ(calibration["gpu"], gpu);
    EXPECT_EQ(calibration["cpu"], cpu);
  }
  const Json slow = *balance_calibration(kArgs, Json::array({capture("x", 0.5 * kPredicted, 20)}));
  EXPECT_EQ(slow["cpu"], 0.7);
}

TEST(BalanceCalibration, OnlyFitCapturesCount) {
  Json captures = Json::array();
  // Both helpers take the capture by value, so good stays unchanged from case to case.
  const auto with = [](Json c, const char* key, Json value) {
    c[key] = std::move(value);
    return c;
  };
  const auto with_cal = [](Json c, const char* key, Json value) {
    c["cal"][key] = std::move(value);
    return c;
  };
  const Json good = capture("good", kPredicted, 90);
  captures.push_back(with(good, "duration", 59.9));
  captures.push_back(with(good, "fps_avg", 0));
  captures.push_back(with(good, "fps_avg", "190"));
  captures.push_back(with(good, "cal", Json::object()));
  captures.push_back(with_cal(good, "gpu", "NVIDIA GeForce RTX 4090"));
  captures.push_back(with_cal(good, "h", 0));
  captures.push_back(with_cal(with(good, "fps_avg", 140), "cap", 144));  // 133.92 ≤ 140: it measured the cap
  captures.push_back("not a capture");
  EXPECT_EQ(balance_calibration(kArgs, captures), std::nullopt);

  // 0.93 × 160 = 148.8 lies above 140, so this cap did not hold the capture back. The rejected
  // ones are still in the array, and n stays at 1.
  captures.push_back(with_cal(with(good, "fps_avg", 140), "cap", 160));
  const Json calibration = *balance_calibration(kArgs, captures);
  EXPECT_EQ(calibration["n"], 1);
  EXPECT_EQ(calibration["items"][0]["fps"], 140);
}

TEST(BalanceCalibration, KeepsFiveItemsAndCountsAll) {
  Json captures = Json::array();
  // The captures run from 190 to 196 FPS. The first five are kept in input order, so index 4 holds
  // 190 + 4 = 194.
  for (int i = 0; i < 7; ++i) captures.push_back(capture("c", kPredicted + i, 90));
  const Json calibration = *balance_calibration(kArgs, captures);
  EXPECT_EQ(calibration["n"], 7);
  EXPECT_EQ(calibration["items"].size(), 5u);
  EXPECT_EQ(calibration["items"][4]["fps"], 194);
}

TEST(BalanceCalibration, RenderScaleOfTheCaptureGoesIntoThePrediction) {
  Json scaled = capture("s", kPredicted, 90);
  // Rendering at 58 percent raises the prediction from 190 to 211, and the capture is judged
  // against that higher figure.
  scaled["cal"]["scale"] = 58;
  const Json calibration = *balance_calibration(kArgs, Json::array({scaled}));
  EXPECT_EQ(calibration["items"][0]["pred"], 211);
}

TEST(CalibratedBalance, UnknownModelsOrNoCapturesLeaveTheBalanceAlone) {
  const Json unknown = {{"cpu_name", "Some CPU"}, {"gpu_name", kGpu}};
  EXPECT_EQ(calibrated_balance(unknown, Json::array({capture("a", 200, 90)})), std::nullopt);
  // Captures that are not an array count as none, and the result is nullopt instead of a balance
  // with neutral factors.
  EXPECT_EQ(calibrated_balance(kArgs, Json::object()), std::nullopt);

  const std::optional<Json> balance =
      calibrated_balance(kArgs, Json::array({capture("a", 1.1 * kPredicted, 90)}));
  ASSERT_TRUE(balance);
  EXPECT_EQ((*balance)["resolutions"]["calibration"]["gpu"], 1.1);
  EXPECT_EQ((*balance)["args"]["cpu_name"], kCpu);
}

}  // namespace
}  // namespace vq::ratings
