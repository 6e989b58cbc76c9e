/*
 * Turns hardware scores into frame times by power laws around a reference PC, then blends the two
 * times into one frame rate. estimate_fps runs the whole chain with neutral calibration, while the
 * FPS table runs the steps itself with its own calibration and preset costs. No function keeps
 * state, and the JSON readers at the end stand apart from the model.
 */
#include "ratings/fps_model.h"

#include <fmt/format.h>

#include <cmath>

#include "base/rounding.h"
#include "base/saturate.h"

namespace vq::ratings {
namespace {

// The reference PC: a processor of score 97 prepares 309 frames; a card of score 69.8 needs the
// GPU work below in milliseconds.
constexpr double kReferenceCpuFps = 309;
constexpr double kReferenceCpuScore = 97;
constexpr double kCpuScoreExponent = 0.9;
constexpr double kReferenceGpuScore = 69.8;
constexpr double kGpuScoreExponent = 0.6;
constexpr double kFixedGpuMs = 3.21;
constexpr double kOutputMsPerMegapixel = 0.12;   // post-processing and HUD, at output resolution
constexpr double kRenderMsPerMegapixel = 0.392;  // the scene, at render resolution
constexpr double kUpscalerMsPerMegapixel = 0.058;
// The exponent of the blend of the two frame times.
constexpr double kBlendPower = 8;

}  // namespace

// At score 97 the power is 1 and the result 309; half that score still gives about 166, as the
// exponent is below 1. The score must be above zero, since cpu_frame_ms divides by this rate.
double cpu_rate(double cpu_score, const Calibration& calibration) {
  return kReferenceCpuFps * std::pow(cpu_score / kReferenceCpuScore, kCpuScoreExponent) * calibration.cpu;
}

double cpu_frame_ms(double cpu_score, const Calibration& calibration, PresetCost cost) {
  return 1000 * cost.cpu / cpu_rate(cpu_score, calibration);
}

double gpu_frame_ms(double gpu_score, double megapixels, double scale_pct, bool upscaler,
                    const Calibration& calibration, PresetCost cost) {
  const double s = scale_pct / 100;
  // The scale applies to width and height alike, hence its square: at 50 the scene costs a quarter
  // of its native time, while the output term stays whole.
  double work = kFixedGpuMs + kOutputMsPerMegapixel * megapixels + kRenderMsPerMegapixel * s * s * megapixels;
  if (upscaler) work += kUpscalerMsPerMegapixel * megapixels;
  return work * cost.gpu * std::pow(kReferenceGpuScore / gpu_score, kGpuScoreExponent) / calibration.gpu;
}

std::int64_t combined_fps(double gpu_ms, double cpu_ms) {
  // The high power keeps the sum near the larger time: 10 and 5 ms blend to about 10.005 ms, but 5
  // and 5 ms to 5.45 ms, so 183 FPS instead of 200.
  const double blended =
      std::pow(std::pow(gpu_ms, kBlendPower) + std::pow(cpu_ms, kBlendPower), 1 / kBlendPower);
  return base::saturate_to_i64(base::round_half_even(1000 / blended));
}

std::string_view frame_limiter(double cpu_ms, double gpu_ms) { return cpu_ms > gpu_ms ? "cpu" : "gpu"; }

FpsEstimate estimate_fps(double cpu_score, double gpu_score, double width, double height, double scale_pct) {
  const Calibration none;
  const double cpu_ms = cpu_frame_ms(cpu_score, none);
  const double gpu_ms = gpu_frame_ms(gpu_score, width * height / 1e6, scale_pct, scale_pct < 100, none);
  return {combined_fps(gpu_ms, cpu_ms), std::string{frame_limiter(cpu_ms, gpu_ms)}};
}

std::optional<double> nonzero_number(const base::Json& value) {
  if (!value.is_number()) return std::nullopt;
  const double number = value.get<double>();
  if (number == 0) return std::nullopt;
  return number;
}

std::vector<std::string> memory_issue_lines(const base::Json& items) {
  std::vector<std::string> lines;
  if (!items.is_array()) return lines;
  const auto text_of = [](const base::Json& item, const char* key) {
    const auto found = item.find(key);
    return found != item.end() && found->is_string() ? found->get<std::string>() : std::string{};
  };
  for (const base::Json& item : items) {
    if (!item.is_object()) continue;
    const std::string status = text_of(item, "status");
    if (status != "red" && status != "yellow") continue;
    lines.push_back(fmt::format("{}: {}", text_of(item, "label"), text_of(item, "text")));
  }
  return lines;
}

}  // namespace vq::ratings
