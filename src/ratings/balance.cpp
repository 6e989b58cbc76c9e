/*
 * Scores how evenly a processor and a graphics card share the work of a frame, and turns that into
 * labels, Spanish advice and an FPS table. balance_request reduces the request to its known keys
 * and hands them to balance_analysis, which looks up both model scores and calls balance_verdict
 * at native scale and, if the render scale differs, once more at that scale. Everything rests on
 * one ratio, GPU frame time over CPU frame time: score, label, limiter and severity derive from
 * it, and the tips are chosen from those. Without both scores and a width, the analysis ends early
 * with a note.
 */
#include "ratings/balance.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>

#include "base/json_tree.h"
#include "base/number_text.h"
#include "base/py_json.h"
#include "base/rounding.h"
#include "base/saturate.h"
#include "ratings/calibration.h"
#include "ratings/fixed_decimals.h"
#include "ratings/fps_table.h"
#include "ratings/memory_rating.h"
#include "ratings/model_scores.h"
#include "ratings/tiers.h"

namespace vq::ratings {
namespace {

using base::Json;

// Keys outside this list reach neither the analysis nor the `args` echoed in the result.
constexpr std::array<std::string_view, 8> kRequestKeys{"cpu_name", "gpu_name", "vram_gb", "width",
                                                       "height",   "render",   "mem",     "hz"};

// GPU frame time over CPU frame time inside this band: neither holds the other back.
constexpr double kBalancedLow = 0.9;
// Both bounds are also returned as `band`, so a change here shows in the result as well as in the
// scores.
constexpr double kBalancedHigh = 1.35;
// Points lost per unit of natural logarithm outside the band; the score falls faster when the CPU
// is the slower part.
constexpr double kCpuSideSlope = 9;
constexpr double kGpuSideSlope = 5;
// These three limits are compared with the ratio, not with the score, and choose the severity
// word.
constexpr double kSlightlyCpuBound = 0.75;
constexpr double kQuiteCpuBound = 0.6;
constexpr double kVeryGpuBound = 1.8;
// A processor this fast has nothing faster to move to.
constexpr double kTopCpuScore = 95;
// From this score on, a card that holds the CPU back no longer brings the advice to buy a stronger
// one.
constexpr double kTopGpuScore = 95;
// Render scales this close to 100 count as native.
constexpr double kNativeScaleTolerance = 1;
// Under this scale the tip adds what kQualityScale would give. The floor lies just below 66.7, so
// someone already rendering at 66.7 is not told to move up to it.
constexpr double kSharpScaleFloor = 66;
constexpr double kQualityScale = 66.7;

// One step of the label scale: it applies from from_score up to the start of the step before it.
struct BalanceLabel {
  double from_score;
  std::string_view label;
  std::string_view level;
};

// Searched from the top for the first from_score that is reached, so the rows must stay in
// descending order. The last row starts at minus infinity to catch every low score, down to 0.
constexpr std::array kBalanceLabels{
    BalanceLabel{9, "Excelente equipo", "green"},
    BalanceLabel{8, "Muy buen equipo", "green"},
    BalanceLabel{6.5, "Buen equipo con un cuello de botella", "yellow"},
    BalanceLabel{5, "Desequilibrado", "yellow"},
    BalanceLabel{-std::numeric_limits<double>::infinity(), "Muy desequilibrado", "red"},
};

// Closes the list of tips whenever both parts were scored and the width is known.
constexpr std::string_view kCheckWithCapture =
    "Compruébalo con datos reales: graba una captura en partida y mira «Limitado por la tarjeta» en el "
    "Analizador "
    "(más "
    "de 85% = la GPU es el límite).";

// The request as the analysis reads it.
struct Reading {
  std::string cpu_name;
  std::string gpu_name;
  VramSize vram;
  // 0 stands for a missing width and stops the analysis before any verdict.
  std::int64_t width = 0;
  // Unlike the width, a missing height does not stop the analysis; the arithmetic then takes it as
  // 0.
  std::optional<std::int64_t> height;
  // Both pointers refer into the caller's args, which must outlive the Reading; null means there
  // is nothing to use.
  const Json* render = nullptr;
  const Json* mem = nullptr;
  std::optional<double> hz;
};

// Looks a key up without inserting it. The result is a reference into the object, or to one shared
// null when the key is missing or the value is no object, so lookups can be chained without
// checks.
const Json& member(const Json& object, std::string_view key) {
  static const Json null_value;
  if (!object.is_object()) return null_value;
  const auto found = object.find(key);
  return found == object.end() ? null_value : *found;
}

std::string text_or_empty(const Json& value) {
  return value.is_string() ? value.get<std::string>() : std::string{};
}

// Text is not parsed: "16" in quotes counts as missing, just like null.
std::optional<double> number(const Json& value) {
  if (!value.is_number()) return std::nullopt;
  return value.get<double>();
}

// Values of the wrong type are treated as missing instead of raising an error, so a half-filled
// request still gets an answer.
Reading read_request(const Json& args) {
  Reading r;
  r.cpu_name = text_or_empty(member(args, "cpu_name"));
  r.gpu_name = text_or_empty(member(args, "gpu_name"));
  if (const auto vram = number(member(args, "vram_gb"))) r.vram = {true, *vram};
  if (const auto width = number(member(args, "width"))) r.width = base::saturate_to_i64(*width);
  if (const auto height = number(member(args, "height"))) r.height = base::saturate_to_i64(*height);
  if (const Json& render = member(args, "render"); render.is_object()) r.render = &render;
  // Any truthy value is enough here, while render must be an object. A truthy value that is no
  // object still gets a memory rating, with each fact missing.
  if (const Json& mem = member(args, "mem"); base::json_truthy(mem)) r.mem = &mem;
  r.hz = number(member(args, "hz"));
  return r;
}

// Saturates because converting a double outside the integer's range with a plain cast is
// undefined.
std::optional<std::uint64_t> whole_number(const Json& value) {
  const auto n = number(value);
  if (!n) return std::nullopt;
  return base::saturate_to_u64(*n);
}

// An unknown size is rated as 0 GB; the other facts keep their defaults when missing or of the
// wrong type.
Json rate_memory(const Json& mem) {
  MemoryFacts facts;
  facts.gb = number(member(mem, "mods_gb")).value_or(0);
  if (const Json& ddr = member(mem, "ddr"); ddr.is_string()) facts.ram_type = ddr.get<std::string>();
  facts.speed = whole_number(member(mem, "speed"));
  facts.modules = whole_number(member(mem, "modules"));
  if (const Json& cpu = member(mem, "cpu"); cpu.is_string()) facts.cpu_name = cpu.get<std::string>();
  return memory_rating(facts);
}

// JSON has no infinity or NaN, so such a score is sent as null, like a missing one.
Json score_json(const std::optional<double>& score) {
  return score && std::isfinite(*score) ? Json(*score) : Json(nullptr);
}

Json tier_json(ScoreTable table, const std::optional<double>& score) {
  return score ? Json(tier_name(table, *score)) : Json(nullptr);
}

// The name is echoed exactly as it was sent, even when it is not text; the platform is worked out
// from the text that was read from it.
Json cpu_part(const Json& args, const Reading& r, const std::optional<double>& score) {
  Json part = Json::object();
  part["name"] = member(args, "cpu_name");
  part["score"] = score_json(score);
  part["tier"] = tier_json(ScoreTable::cpu, score);
  const std::optional<std::string> platform = cpu_platform(r.cpu_name);
  part["platform"] = platform ? Json(*platform) : Json(nullptr);
  return part;
}

Json gpu_part(const Json& args, const std::optional<double>& score) {
  Json part = Json::object();
  part["name"] = member(args, "gpu_name");
  part["score"] = score_json(score);
  part["tier"] = tier_json(ScoreTable::gpu, score);
  part["vram_gb"] = member(args, "vram_gb");
  return part;
}

Json rounded_or_null(double x, int decimals) {
  return std::isfinite(x) ? Json(round_to_decimals(x, decimals)) : Json(nullptr);
}

// Full marks inside the band, then a logarithmic fall, so each doubling of the imbalance costs the
// same. A ratio of 0.6 gives 10 - 9 × ln(0.9 / 0.6) ≈ 6.35, «Desequilibrado»; a ratio of 2.7 gives
// 10 - 5 × ln 2 ≈ 6.53, one label higher. The floor is 0.
double balance_score(double ratio) {
  double score = 10;
  if (ratio < kBalancedLow) score = 10 - kCpuSideSlope * std::log(kBalancedLow / ratio);
  if (ratio > kBalancedHigh) score = 10 - kGpuSideSlope * std::log(ratio / kBalancedHigh);
  return std::max(score, 0.0);
}

// Uses the same strict comparisons as balance_score, so ratios of exactly 0.9 and 1.35 are
// balanced and still score 10. The two functions must change together.
std::string_view limiter_of(double ratio) {
  if (ratio < kBalancedLow) return "cpu";
  if (ratio > kBalancedHigh) return "gpu";
  return "balanced";
}

// On the CPU side 0.8 gives "un poco", 0.7 "bastante" and 0.5 "muy". On the GPU side there is a
// single step: 1.5 gives an empty text and 2.0 gives "muy". The words are compared in the tips and
// printed in one of them, so they are more than display text.
std::string_view severity_of(std::string_view limiter, double ratio) {
  if (limiter == "cpu") {
    if (ratio >= kSlightlyCpuBound) return "un poco";
    if (ratio >= kQuiteCpuBound) return "bastante";
    return "muy";
  }
  if (limiter == "gpu" && ratio > kVeryGpuBound) return "muy";
  return "";
}

// A tip is a two-element array, level first and text second.
Json tip(std::string_view level, std::string text) { return Json::array({level, std::move(text)}); }

struct Scores {
  double cpu;
  double gpu;
};

// Being limited by the GPU is presented as the desirable case. It turns yellow when two things
// hold: the ratio is above 1.8 and the card is below the top score.
Json gpu_native_tip(const Json& native, double gpu_score, const std::string& res) {
  if (native["severity"] == "muy" && gpu_score < kTopGpuScore) {
    return tip("yellow",
               fmt::format("Tu CPU está muy por encima de tu GPU a {}: la tarjeta gráfica es el límite. Una "
                           "GPU más potente o DLSS/FSR te darían más FPS.",
                           res));
  }
  return tip("green",
             fmt::format("A {} nativo la GPU es el factor que limita, lo normal y deseable: tu CPU tiene "
                         "margen para alimentarla.",
                         res));
}

// Picks the advice for native resolution from the verdict's limiter; what is neither balanced nor
// CPU-limited goes on to gpu_native_tip.
Json native_tip(const Json& native, const Scores& scores, const std::string& res, const Reading& r) {
  const double cpu_score = scores.cpu;
  const std::string limiter = native["limiter"].get<std::string>();
  const std::string severity = native["severity"].get<std::string>();
  if (limiter == "balanced") {
    return tip(
        "green",
        fmt::format("Tu CPU y tu GPU hacen buen equipo a {}: ninguno frena de forma importante al otro.",
                    res));
  }
  if (limiter == "cpu") {
    // Checked before the upgrade advice, since no faster processor could be suggested to this
    // user.
    if (cpu_score >= kTopCpuScore) {
      return tip("green",
                 "Tu procesador ya es de lo más rápido que existe para juegos: el límite que queda es el "
                 "propio motor "
                 "de VQ, no tu hardware.");
    }
    return tip(severity == "un poco" ? "info" : "yellow",
               fmt::format("El procesador es {} limitado para las capacidades de tu GPU a {}. Si quieres "
                           "aprovecharla al máximo, la mejora con más impacto sería {}.",
                           severity, res, cpu_upgrade_advice(cpu_platform(r.cpu_name), cpu_score)));
  }
  return gpu_native_tip(native, scores.gpu, res);
}

// A render scale that differs from native, with the render object it came from; that pointer is
// not null.
struct CurrentScale {
  double scale;
  const Json* render;
};

// Empty when there is no second verdict to make. A scale of 99 counts as native and 98 does not;
// scales above 100 by more than the tolerance count too.
std::optional<CurrentScale> current_scale(const Reading& r) {
  if (!r.render) return std::nullopt;
  const auto scale = nonzero_number(member(*r.render, "scale"));
  // The negated comparison also sends a NaN scale down this path.
  if (!scale || !(std::abs(*scale - 100) > kNativeScaleTolerance)) return std::nullopt;
  return CurrentScale{*scale, r.render};
}

// The sentence that estimates the FPS at Calidad, or an empty text when the scale is already 66 or
// more, so the caller can append it unconditionally.
std::string quality_extra(const Scores& s, const Reading& r, double scale, const std::string& up,
                          const Calibration& calibration) {
  if (!(scale < kSharpScaleFloor)) return {};
  const double height = static_cast<double>(r.height.value_or(0));
  const double megapixels = static_cast<double>(r.width) * height / 1e6;
  // Only the GPU time is computed for the new scale, as the CPU time takes no scale. The
  // megapixels are those of the full resolution, and `true` matches what balance_verdict passes
  // for scales under 100.
  const std::int64_t q = combined_fps(gpu_frame_ms(s.gpu, megapixels, kQualityScale, true, calibration),
                                      cpu_frame_ms(s.cpu, calibration));
  return fmt::format(" Subir a {} Calidad te dejaría en ≈ {} FPS.", up, q);
}

// Advice for the scale in use. It needs the native verdict as well, to tell whether lowering the
// scale moved the limit to the CPU or the CPU was the limit already.
Json current_tip(const Json& current, const Json& native, const Scores& s, const Reading& r,
                 const CurrentScale& cs, const Calibration& calibration) {
  const Json& upscaler = member(*cs.render, "upscaler");
  const std::string up = base::json_truthy(upscaler) ? base::py_str(upscaler) : "la resolución de render";
  const std::string pct = base::format_fixed(cs.scale, 0);
  const std::string render = text_or_empty(current["render"]);
  const std::string f = base::json_compact(current["fps"]);
  const std::string limiter = current["limiter"].get<std::string>();
  if (limiter == "balanced") {
    return tip(
        "green",
        fmt::format("Con {} al {}% (render {}) CPU y GPU quedan parejos (≈ {} FPS): es donde más rinde tu "
                    "equipo.{}",
                    up, pct, render, f, quality_extra(s, r, cs.scale, up, calibration)));
  }
  if (limiter == "cpu") {
    // With a native ratio of 1.2 and 0.7 at the current scale, the limit moved to the CPU through
    // the lower scale, so raising quality is offered as spare room. If native was CPU-limited too,
    // the yellow tip below applies, except for a top processor.
    if (s.cpu >= kTopCpuScore || native["limiter"] != "cpu") {
      return tip("info",
                 fmt::format("Con {} al {}% (render {}, ≈ {} FPS) la GPU trabaja holgada y el CPU marca el "
                             "ritmo. Tienes margen: puedes subir el modo de {} a Equilibrado o Calidad para "
                             "ganar nitidez sin perder muchos FPS.",
                             up, pct, render, f, up));
    }
    return tip("yellow",
               fmt::format("Con {} al {}% el CPU marca el ritmo todavía más: bajar más la resolución no te "
                           "dará FPS. Sube nitidez (modo Calidad) sin miedo.",
                           up, pct));
  }
  return tip(
      "info",
      fmt::format(
          "Aun con {} al {}% (render {}, ≈ {} FPS) la GPU es el límite: bajar sombras/efectos o un modo "
          "de escalado más agresivo dará más FPS. Ojo: el post-proceso y el HUD se siguen dibujando a "
          "la resolución del monitor, por eso bajar la resolución de render rinde menos de lo que "
          "parece.",
          up, pct, render, f));
}

// Called when at least one of the three is false, so the list has an entry; an unknown CPU and no
// width give "CPU, resolución".
std::string missing_models_note(bool cpu_found, bool gpu_found, bool width_counts) {
  std::string missing;
  const auto add = [&missing](std::string_view item) {
    if (!missing.empty()) missing += ", ";
    missing += item;
  };
  if (!cpu_found) add("CPU");
  if (!gpu_found) add("GPU");
  if (!width_counts) add("resolución");
  return fmt::format(
      "No reconocí: {}. La calificación de equilibrio necesita ambos modelos. Igual puedes "
      "verificarlo con una captura (indicador «Limitado por la tarjeta»).",
      missing);
}

// Adds the render settings the verdict was made for, null for those not given, so that the current
// verdict can be read on its own.
Json with_render_keys(Json verdict, const Json& render) {
  for (const char* key : {"upscaler", "mode", "scale"}) verdict[key] = member(render, key);
  return verdict;
}

}  // namespace

Json balance_verdict(double cpu_score, double gpu_score, double width, double height, double scale_pct,
                     const Calibration& calibration) {
  const double cpu_ms = cpu_frame_ms(cpu_score, calibration);
  // The full pixel count and the scale are passed separately; the scale must not be applied to
  // width and height beforehand.
  const double gpu_ms =
      gpu_frame_ms(gpu_score, width * height / 1e6, scale_pct, scale_pct < 100, calibration);
  // Above 1 the GPU needs longer for a frame than the CPU.
  const double ratio = gpu_ms / cpu_ms;
  const double score = balance_score(ratio);
  const BalanceLabel& label = *std::find_if(kBalanceLabels.begin(), kBalanceLabels.end(),
                                            [score](const BalanceLabel& l) { return score >= l.from_score; });
  const std::string_view limiter = limiter_of(ratio);
  const double s = scale_pct / 100;

  Json verdict = Json::object();
  verdict["ratio"] = rounded_or_null(ratio, 3);
  verdict["score"] = rounded_or_null(score, 1);
  verdict["label"] = label.label;
  verdict["level"] = label.level;
  verdict["limiter"] = limiter;
  verdict["severity"] = severity_of(limiter, ratio);
  // The scale applies to each side: 2560 × 1440 at 66.7% becomes 1708×960. The pixel count below
  // therefore takes it twice, 3.69 × 0.667² ≈ 1.64 megapixels.
  verdict["render"] = fmt::format("{}×{}", base::saturate_to_i64(base::round_half_even(width * s)),
                                  base::saturate_to_i64(base::round_half_even(height * s)));
  verdict["mp"] = rounded_or_null(width * height * s * s / 1e6, 2);
  // Uses the unrounded frame times; the rounding above affects the reported ratio and score alone.
  verdict["fps"] = combined_fps(gpu_ms, cpu_ms);
  return verdict;
}

Json balance_analysis(const Json& args, const Calibration& calibration) {
  const Reading r = read_request(args);
  const std::optional<double> cpu_score = model_score(ScoreTable::cpu, r.cpu_name);
  const std::optional<double> gpu_score = model_score(ScoreTable::gpu, r.gpu_name, r.vram);
  const bool width_counts = r.width != 0;

  Json result = Json::object();
  result["cpu"] = cpu_part(args, r, cpu_score);
  result["gpu"] = gpu_part(args, gpu_score);
  result["display"] =
      width_counts ? Json(base::py_str(member(args, "width")) + "×" + base::py_str(member(args, "height")))
                   : Json(nullptr);
  // Set beforehand so that the early return carries these keys too. `overall`, `resolutions` and
  // `main_ratio` are absent in that case, and `note` is present in no other.
  result["native"] = nullptr;
  result["current"] = nullptr;
  result["tips"] = Json::array();
  result["memory"] = r.mem ? rate_memory(*r.mem) : Json(nullptr);
  result["band"] = Json::array({kBalancedLow, kBalancedHigh});
  if (!cpu_score || !gpu_score || !width_counts) {
    result["note"] = missing_models_note(cpu_score.has_value(), gpu_score.has_value(), width_counts);
    return result;
  }

  // From here on both scores hold a value and `display` is text, which the get below relies on.
  const Scores scores{*cpu_score, *gpu_score};
  const double width = static_cast<double>(r.width);
  const double height = static_cast<double>(r.height.value_or(0));
  const std::string res = result["display"].get<std::string>();
  Json native = balance_verdict(scores.cpu, scores.gpu, width, height, 100, calibration);
  Json tips = Json::array();
  tips.push_back(native_tip(native, scores, res, r));

  // Stays null when the user renders at native scale.
  Json current = nullptr;
  if (const std::optional<CurrentScale> cs = current_scale(r)) {
    current = with_render_keys(balance_verdict(scores.cpu, scores.gpu, width, height, cs->scale, calibration),
                               *cs->render);
    tips.push_back(current_tip(current, native, scores, r, *cs, calibration));
  }
  tips.push_back(tip("info", std::string{kCheckWithCapture}));

  // The ratio of what the user runs now, or the native one without a separate scale. It is copied
  // here because `current` is moved away below.
  const Json main_ratio = base::json_truthy(current) ? current["ratio"] : native["ratio"];
  Json overall = Json::object();
  // The overall grade is the native one, whatever the render scale, and is read before `native` is
  // moved.
  for (const char* key : {"score", "label", "level"}) overall[key] = native[key];

  FpsTableRequest table;
  table.cpu_score = scores.cpu;
  table.gpu_score = scores.gpu;
  table.gpu_name = r.gpu_name;
  table.width = r.width;
  table.height = r.height;
  table.refresh_hz = r.hz;
  // The table gets the memory rating made above, so both parts of the result rest on the same one.
  if (!result["memory"].is_null()) table.memory = result["memory"];
  table.calibration = calibration;

  result["current"] = std::move(current);
  result["tips"] = std::move(tips);
  result["overall"] = std::move(overall);
  result["native"] = std::move(native);
  result["resolutions"] = fps_table(table);
  result["main_ratio"] = main_ratio;
  return result;
}

// The calibration is used twice: its factors correct the estimate, and the object itself is
// attached to the table for display.
Json balance_request(const Json& request, const Json* calibration) {
  Json args = Json::object();
  for (const std::string_view key : kRequestKeys) args[std::string{key}] = member(request, key);
  Json result = balance_analysis(args, calibration_factors(calibration));
  result["args"] = args;

  if (calibration && base::json_truthy(*calibration)) {
    // Looked up with find because an early return leaves no `resolutions`; operator[] would add an
    // empty one. A table that reports an error gets no calibration either.
    const auto resolutions = result.find("resolutions");
    if (resolutions != result.end() && base::json_truthy(*resolutions) &&
        !base::json_truthy(member(*resolutions, "error"))) {
      (*resolutions)["calibration"] = *calibration;
    }
  }
  return result;
}

}  // namespace vq::ratings
