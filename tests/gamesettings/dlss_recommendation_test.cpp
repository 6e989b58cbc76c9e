/*
 * Checks what is concluded from a finished measurement: the recommended preset, what limits play,
 * the predicted frame rates, the advised upscaling mode and the id of the matching fix. Most tests
 * start from a CPU-limited measurement on preset K and change one circumstance, such as the card,
 * the mode or the resolution. The last test sends a whole capture through measurement and
 * recommendation together.
 */
#include "gamesettings/dlss_recommendation.h"

#include <gtest/gtest.h>

namespace vq::gamesettings {
namespace {

// Builds a measurement from the values that decide the outcome. The 99th percentile is set to
// twice the frame time, and the spike figures are fixed so that their rounding can be checked.
PresetMeasurement measured(double cpu, double gpu, double ft, double gshare, double flat) {
  PresetMeasurement m;
  m.cpu = cpu;
  m.gpu = gpu;
  m.ft = ft;
  m.frames = 6000;
  m.gshare = gshare;
  m.flat = flat;
  m.p99 = 2 * ft;
  m.spm = 1.26;
  m.sp = {0.5, 0.25, 0.25};
  return m;
}

DlssState cpu_limited_on(std::string gpu, std::optional<std::string> mode = std::nullopt) {
  DlssState state;
  state.gpu_name = std::move(gpu);
  state.upscaler = "DLSS";
  state.upscaler_mode = std::move(mode);
  state.display_width = 2560;
  state.display_height = 1440;
  // The CPU needs 8.0 of the 8.2 ms and the GPU 4.0, so a heavier preset has room before it costs
  // frames.
  state.meas['K'] = measured(8.0, 4.0, 8.2, 0.1, 0.5);
  state.last = 'K';
  return state;
}

TEST(DlssRecommendation, CpuLimitedPlayRecommendsTheNewestUsablePreset) {
  struct Case {
    const char* gpu;
    std::optional<std::string> mode;
    const char* rec;
  };
  const std::vector<Case> cases{{"NVIDIA GeForce RTX 4080", std::nullopt, "M"},
                                {"NVIDIA GeForce RTX 5070", std::string("Ultra Performance"), "L"},
                                {"NVIDIA GeForce RTX 3070", std::nullopt, "K"}};
  for (const Case& c : cases) {
    const base::Json status = dlss_status_json(cpu_limited_on(c.gpu, c.mode));
    EXPECT_EQ(status["rec"], c.rec) << c.gpu;
    EXPECT_EQ(status["limit"], "cpu");
    // Only K was measured, so confidence is high just when K itself is recommended; the other
    // letters rest on estimates.
    EXPECT_EQ(status["confidence"], std::string(c.rec) == "K" ? "alta" : "estimada");
  }
  const base::Json status = dlss_status_json(cpu_limited_on("NVIDIA GeForce RTX 3070"));
  // 1000 / 8.2 is 121.95, shown as 122. J gets the same figure because the CPU sets the pace for
  // both.
  EXPECT_EQ(base::json_compact(status["preds"]),
            R"([{"p":"J","fps":122,"measured":false},{"p":"K","fps":122,"measured":true}])");
  EXPECT_EQ(status["spm"], 1.3);
  EXPECT_EQ(base::json_compact(status["sp"]), "[50,25,25]");
  // Twice 8.2 ms is 16.4 ms, and 1000 / 16.4 rounds to 61.
  EXPECT_EQ(status["low1"], 61);
}

TEST(DlssRecommendation, PlayHeldByACapHasNoRecommendation) {
  DlssState state = cpu_limited_on("RTX 4080");
  // Neither 6 ms of CPU nor 8 ms of GPU explains a steady 16.67 ms frame, about 60 a second, so a
  // cap must be holding play back.
  state.meas['K'] = measured(6.0, 8.0, 16.67, 0.1, 0.9);
  const base::Json status = dlss_status_json(state);
  EXPECT_TRUE(status["rec"].is_null());
  EXPECT_EQ(status["limit"], "tope");
  EXPECT_EQ(status["confidence"], "sin datos");
  EXPECT_EQ(status["capped"], true);
}

TEST(DlssRecommendation, StatusWithoutAMeasurementHasItsFirstEightKeys) {
  DlssState state;
  state.armed = true;
  state.verify = true;
  state.gpu_name = "GTX 1660";
  EXPECT_EQ(
      base::json_compact(dlss_status_json(state)),
      R"({"state":"armed","manual":null,"rtx":false,"dlss":null,"rec":null,"preds":[],"rec_s":0,"verify":true})");
}

TEST(DlssRecommendation, PredictionTextLeavesOutF) {
  const auto status = base::parse_json(
      R"({"preds":[{"p":"E","fps":140.7,"measured":true},{"p":"F","fps":150,"measured":true},)"
      R"({"p":"K","fps":"x","measured":false}]})");
  // The rate is cut, not rounded, so 140.7 shows as 140, and text in place of a number counts as
  // 0.
  EXPECT_EQ(dlss_preds_text(*status), "E ≈ 140 (medido) · K ≈ 0");
  EXPECT_EQ(dlss_preds_text(*base::parse_json(R"({"preds":null})")), "");
}

TEST(DlssRecommendation, ModeAdviceFollowsTheRenderedHeight) {
  DlssState state = cpu_limited_on("RTX 4080");
  EXPECT_EQ(dlss_mode_advice(state), "Maximum Quality");  // CPU-limited: the first candidate
  state.display_height = 1080;
  state.display_width = 1920;
  // The GPU is now the limit, with 12 of 12.5 ms, so the advice depends on how many lines a mode
  // renders.
  state.meas['K'] = measured(4.0, 12.0, 12.5, 0.9, 0.5);
  EXPECT_EQ(dlss_mode_advice(state), "Maximum Quality");  // the only mode that renders 715 lines
  state.display_height = 1440;
  state.display_width = 2560;
  state.render_scale = 66.7;
  // Half of 1440 is 720 lines, which still clears 715, so the lightest of these modes becomes
  // possible.
  EXPECT_EQ(dlss_mode_advice(state), "Maximum Performance");
  state.umode = "Balanced";
  EXPECT_EQ(dlss_mode_advice(state), "Balanced");
  // A mode chosen by the user wins when its name is recognised. The Spanish name is not, and it
  // gives no advice instead of falling back to the calculated one.
  state.umode = "Equilibrado";
  EXPECT_FALSE(dlss_mode_advice(state));
}

TEST(DlssRecommendation, FixIdFollowsTheRecommendationUnlessChosenByHand) {
  *dlss_state().lock() = cpu_limited_on("RTX 4080");
  // The id ends in the recommended letter in lower case.
  EXPECT_EQ(dlss_recommended_fix_id(), "nv_dlss_sr_m");
  // The temporary lock ends with this statement, so the next call can read the shared state. A
  // preset chosen by hand then suppresses the recommended fix.
  dlss_state().lock()->manual = 'R';
  EXPECT_FALSE(dlss_recommended_fix_id());
  *dlss_state().lock() = DlssState{};
}

}  // namespace
}  // namespace vq::gamesettings

namespace vq::gamesettings {
namespace {

TEST(DlssCaptureScan, AMeasuredCaptureIsAttributedOnAnRtxCardOnly) {
  // 2000 frames of 12.5 ms are 25 s of play, enough to measure; the 500 frames at the end, 6.25 s,
  // are not.
  const std::vector<double> ft(2000, 12.5);
  const std::vector<std::optional<double>> gpu(2000, 12.0), cpu(2000, 5.0);
  *dlss_state().lock() = DlssState{};
  dlss_state().lock()->gpu_name = "AMD Radeon RX 7900 XTX";
  base::Json scan = dlss_capture_preset_scan(ft, gpu, cpu, "K", 100.0);
  EXPECT_EQ(scan["measured"], true);
  // The timings are still measured on another card, but no preset is credited with them.
  EXPECT_TRUE(scan["preset"].is_null());

  dlss_state().lock()->gpu_name = "NVIDIA GeForce RTX 4070 Ti";
  scan = dlss_capture_preset_scan(ft, gpu, cpu, "K", 100.0);
  std::vector<std::string> keys;
  for (const auto& item : scan.items()) keys.push_back(item.key());
  EXPECT_EQ(keys.front(), "state");
  // The scan starts with the keys of the normal status and adds its own four at the end, in this
  // order, so it can be passed to dlss_preds_text like a status.
  EXPECT_EQ(std::vector<std::string>(keys.end() - 4, keys.end()),
            (std::vector<std::string>{"measured", "preset", "ok", "preds_txt"}));
  EXPECT_EQ(scan["preset"], "K");
  EXPECT_EQ(scan["cur"], "K");
  EXPECT_EQ(scan["preds_txt"], dlss_preds_text(scan));
  EXPECT_EQ(dlss_state().lock()->running.frames, 0u);  // the live measurement is untouched
  EXPECT_FALSE(dlss_capture_preset_scan(std::vector<double>(500, 12.5), gpu, cpu, "M", 200.0)["measured"]);
  *dlss_state().lock() = DlssState{};
  // Clears any revision request left by the scans, since the flag is shared with other tests.
  dlss_revision_requested().store(false);
}

}  // namespace
}  // namespace vq::gamesettings
