/*
 * Estimates the frame rate from two frame times in milliseconds, one for the processor and one for
 * the graphics card, blended so that the slower one sets most of the result. The display size and
 * render scale are read from `info` first, since the card's time depends on the pixels drawn. A
 * missing hardware score or width ends the estimate with null before any arithmetic. The low and
 * high ends are taken from the rounded middle value.
 */
#include "home/fps_estimate.h"

#include <fmt/format.h>

#include <cctype>
#include <cmath>
#include <optional>
#include <string>

#include "base/json_lookup.h"
#include "base/json_tree.h"
#include "base/rounding.h"
#include "base/saturate.h"
#include "gamesettings/upscaler_state.h"
#include "ratings/calibration.h"
#include "ratings/model_scores.h"

namespace vq::home {
namespace {

// The model's reference points: a processor scoring 97 runs the game at 309 FPS, and a card scoring
// 69.8 renders a frame in the fixed cost plus the per-megapixel costs below.
constexpr double kCpuReferenceFps = 309.0;
constexpr double kCpuReferenceScore = 97.0;
constexpr double kCpuExponent = 0.9;
constexpr double kGpuReferenceScore = 69.8;
constexpr double kGpuExponent = 0.6;
constexpr double kGpuFixedMs = 3.21;
constexpr double kGpuRenderedMsPerMp = 0.392;
constexpr double kGpuOutputMsPerMp = 0.12;
constexpr double kUpscaleMsPerMp = 0.058;
constexpr double kBlendPower = 8.0;  // the slower part dominates the frame time
constexpr double kLowShare = 0.85;
constexpr double kHighShare = 1.05;
constexpr double kRoundTo = 5.0;
constexpr double kScaleShownBeyond = 1.0;

// The result refers into `info` or to the static empty object, so `info` must outlive it. Without
// a display marked primary the first one stands in.
const base::Json& primary_display(const base::Json& info) {
  static const base::Json empty = base::Json::object();
  const base::Json* displays = base::json_array(base::json_member(info, "displays"));
  if (!displays || displays->empty()) return empty;
  for (const base::Json& display : *displays) {
    if (!display.is_object()) continue;
    const base::Json* primary = base::json_member(display, "primary");
    if (primary && base::json_truthy(*primary)) return display;
  }
  return displays->front();
}

using base::member_or_null;

// A tie goes to the even multiple: 42.5 / 5 is 8.5, which becomes 8 and gives 40.
std::int64_t rounded_to_five(double value) {
  return base::saturate_to_i64(base::round_half_even(value / kRoundTo)) * static_cast<std::int64_t>(kRoundTo);
}

// The size is the display's, not the scaled one: 2560 by 1440 at 67 gives `2560×1440 al 67%`,
// while a scale from 99 to 101 is left out.
std::string render_text(double w, double h, double scale) {
  std::string text = fmt::format("{}×{}", base::saturate_to_i64(w), base::saturate_to_i64(h));
  if (std::abs(scale - 100.0) > kScaleShownBeyond) text += fmt::format(" al {:.0f}%", scale);
  return text;
}

}  // namespace

base::Json game_display_of(const base::Json& info) {
  const base::Json* own = base::json_member(info, "game_display");
  if (own && base::json_truthy(*own)) return *own;
  const base::Json& primary = primary_display(info);
  return base::Json{{"w", member_or_null(primary, "width")}, {"h", member_or_null(primary, "height")}};
}

double render_scale_of(const base::Json& info) {
  base::Json cfg = base::Json::object();
  const base::Json* entries =
      base::json_array(base::json_member(base::json_member(info, "gamecfg"), "entries"));
  if (entries) {
    for (const base::Json& entry : *entries) {
      const std::optional<std::string_view> key = base::json_text(base::json_member(entry, "key"));
      if (!key) continue;
      std::string lower(*key);
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      // Keys that differ only in case share one slot, and the later entry wins.
      cfg[lower] = member_or_null(entry, "value");
    }
  }
  if (cfg.empty()) return 100.0;
  const base::Json state = gamesettings::read_upscaler_state(cfg);
  const double scale = base::json_double(base::json_member(state, "scale")).value_or(100.0);
  // A scale of 0 counts as not given; passed on, it would cancel the cost of the rendered pixels.
  return scale == 0.0 ? 100.0 : scale;
}

base::Json fps_estimate(const base::Json& info) {
  const base::Json display = game_display_of(info);
  const double scale = render_scale_of(info);
  const base::Json* calibration =
      base::json_member(base::json_member(base::json_member(info, "balance"), "resolutions"), "calibration");
  const ratings::Calibration factors =
      ratings::calibration_factors(calibration && base::json_truthy(*calibration) ? calibration : nullptr);

  const std::string cpu(base::json_text(base::json_member(info, "cpu")).value_or(""));
  const std::string gpu(base::json_text(base::json_member(info, "gpu_name")).value_or(""));
  ratings::VramSize vram;
  if (const std::optional<double> gb = base::json_double(base::json_member(info, "vram_gb")))
    vram = {true, *gb};
  const std::optional<double> cpu_score = ratings::model_score(ratings::ScoreTable::cpu, cpu);
  const std::optional<double> gpu_score = ratings::model_score(ratings::ScoreTable::gpu, gpu, vram);
  const std::optional<double> w = base::json_double(base::json_member(display, "w"));
  if (!cpu_score || !gpu_score || !w || *w == 0.0) return base::Json();
  const double h = base::json_double(base::json_member(display, "h")).value_or(0.0);

  const double cpu_fps =
      kCpuReferenceFps * std::pow(*cpu_score / kCpuReferenceScore, kCpuExponent) * factors.cpu;
  const double cpu_ms = 1000.0 / cpu_fps;
  const double mp = *w * h / 1'000'000.0;
  const double share = scale / 100.0;
  // The scale applies to both axes, so the rendered pixels follow its square, while the output
  // cost keeps the full display size. At 2560 by 1440 (3.6864 MP) and 100% this is 3.21 + 1.445 +
  // 0.442 = 5.10 ms; at 50%, with the upscale cost added below, it is 3.21 + 0.361 + 0.442 + 0.214
  // = 4.23 ms.
  double g = kGpuFixedMs + kGpuRenderedMsPerMp * mp * share * share + kGpuOutputMsPerMp * mp;
  if (scale < 100.0) g += kUpscaleMsPerMp * mp;
  // A score under the reference makes the ratio exceed 1 and lengthens the time. The factor
  // divides here because this is a time; the processor's multiplies a frame rate.
  const double gpu_ms = std::pow(kGpuReferenceScore / *gpu_score, kGpuExponent) * g / factors.gpu;

  // Equal times of 5 ms blend to about 5.45 ms, or 183 FPS instead of 200; when one is much
  // longer, the other hardly counts.
  const double blended =
      1000.0 / std::pow(std::pow(cpu_ms, kBlendPower) + std::pow(gpu_ms, kBlendPower), 1.0 / kBlendPower);
  const std::int64_t mid = base::saturate_to_i64(base::round_half_even(blended));
  const double mid_value = static_cast<double>(mid);
  return base::Json{{"low", rounded_to_five(kLowShare * mid_value)},
                    {"high", rounded_to_five(kHighShare * mid_value)},
                    {"mid", mid},
                    {"limit", cpu_ms > gpu_ms ? "CPU" : "GPU"},
                    {"render", render_text(*w, h, scale)}};
}

}  // namespace vq::home
