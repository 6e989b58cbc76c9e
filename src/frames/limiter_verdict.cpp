/*
 * Names what holds the frame rate back by comparing mean GPU and CPU busy times with the mean
 * frame time over about two seconds. The rings are cut to the same window, filtered to valid
 * values and averaged; the two ratios then pick one of five fixed verdicts. A cap is looked for
 * only when neither side is busy and the CPU is seen to wait, or its wait is unknown. Loading
 * screens outrank a cap, and a cap outranks the ratios. Without enough GPU values the bottleneck
 * stays at its neutral default, though the other means are still reported.
 */
#include "frames/limiter_verdict.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "base/json_lookup.h"
#include "base/rounding.h"
#include "frames/frame_windows.h"

namespace vq::frames {
namespace {

using base::Json;

constexpr double kWindowMs = 2'000;
constexpr std::size_t kMinFrames = 10;
// A mean frame time above this, below 20 FPS, is reported as loading whatever the ratios say.
constexpr double kLoadingFrameMs = 50;
constexpr double kCapBusyCeiling = 0.8;
constexpr double kCapWaitFloor = 0.12;

struct Verdict {
  std::string_view who, label, level, hint;
};

constexpr Verdict kLoad{"load", "Carga / menú", "gray", "Pantalla de carga o menú."};
constexpr Verdict kCap{"cap", "Tope de FPS", "green",
                       "Tus FPS están topados por una configuración: ni el CPU ni la GPU van al máximo. No "
                       "es un cuello de botella."};
constexpr Verdict kGpu{"gpu", "Tarjeta gráfica", "green", "Normal y deseable: la GPU da todo lo que puede."};
constexpr Verdict kCpu{"cpu", "Procesador / juego", "yellow",
                       "La GPU espera al CPU: bajar gráficos no sube FPS."};
constexpr Verdict kMixed{"mixed", "CPU y GPU parejos", "yellow",
                         "El procesador (el juego) y la tarjeta trabajan casi igual: ninguno sobra."};

// The valid values of one series inside the window, and whether there are enough to use.
struct Series {
  std::vector<double> values;
  bool usable = false;
  // Call only when usable is true, because the mean divides by the number of values.
  double mean() const { return mean_of(values); }
};

template <class Valid>
Series select(std::span<const double> window, Valid valid) {
  Series s;
  for (double v : window) {
    if (valid(v)) s.values.push_back(v);
  }
  // More than half of the window must be valid: 61 of 120 frames are enough, 60 are not. An empty
  // window gives 0 > 0, so a usable series holds at least one value.
  s.usable = static_cast<double>(s.values.size()) > static_cast<double>(window.size()) * 0.5;
  return s;
}

Json mean_or_null(const Series& s) { return s.usable ? base::json_number(s.mean()) : Json(nullptr); }

Json default_bottleneck() {
  return Json{{"label", "—"}, {"level", "gray"}, {"ratio", nullptr}, {"who", nullptr}};
}

// Both arguments are shares of the frame time. With g = 0.95 and c = 0.85 the GPU leads by enough
// and is named; with g = 0.92 and c = 0.90 neither leads by 0.05 and the result is mixed.
const Verdict& verdict_from_ratios(double g, double c, bool cpu_usable) {
  if (cpu_usable) {
    if (g >= 0.90 && g >= c + 0.05) return kGpu;
    if (c >= 0.90 && c >= g + 0.05) return kCpu;
    if (c < g) return kMixed;
    // Here c is at least g. Two high loads count as even, while 0.70 against 0.60 points to the
    // CPU.
    return c >= 0.80 && g >= 0.80 ? kMixed : kCpu;
  }
  if (g >= 0.88) return kGpu;
  if (g >= 0.72) return kMixed;
  return kCpu;
}

// One-second FPS samples from the newest frame back, at most four, the unclosed oldest one dropped.
std::vector<double> one_second_rates(std::span<const double> ft) {
  constexpr std::size_t kMaxGroups = 4;
  std::vector<double> rates;
  double sum = 0;
  std::size_t frames = 0;
  for (std::size_t i = ft.size(); i-- > 0 && rates.size() < kMaxGroups;) {
    sum += ft[i];
    frames += 1;
    // A group closes on the frame that reaches one second, so it may run slightly over. Dividing
    // by the real sum corrects for that: 63 frames of 16 ms make 1008 ms and 62.5 FPS.
    if (sum >= 1000) {
      rates.push_back(static_cast<double>(frames) * 1000 / sum);
      sum = 0;
      frames = 0;
    }
  }
  return rates;
}

bool rate_is_stable(std::span<const double> ft, double fps) {
  const std::vector<double> rates = one_second_rates(ft);
  if (rates.size() < 3) return false;
  const auto [lo, hi] = std::minmax_element(rates.begin(), rates.end());
  // The allowed spread is 2 FPS up to a rate of 80 and 2.5 % beyond it, so 3.6 FPS at 144.
  return *hi - *lo <= std::max(0.025 * fps, 2.0);
}

double candidate_fps(const Json& candidate) {
  const Json* fps = base::json_member(candidate, "fps");
  // A missing or non-numeric rate becomes 0, which detect_frame_cap rejects.
  return fps && fps->is_number() ? fps->get<double>() : 0.0;
}

using base::member_or_null;

}  // namespace

std::vector<Json> cap_candidates(const FrameHub& hub) {
  std::vector<Json> candidates = hub.cap_hints.snapshot();
  const bool vsync = hub.vsync.snapshot();
  if (!vsync) return candidates;
  const std::optional<double> hz = hub.refresh_hz.snapshot();
  if (!hz) return candidates;
  candidates.push_back(
      Json{{"fps", *hz}, {"src", "la frecuencia del monitor (V-Sync o G-SYNC/FreeSync con V-Sync)"}});
  // Reflex with V-Sync caps a little under the refresh rate: hz − hz²/3600.
  const double reflex = base::round_half_away((*hz - *hz * *hz / 3600) * 10) / 10;
  // At 144 Hz the formula gives 138.24, kept as 138.2.
  candidates.push_back(
      Json{{"fps", reflex}, {"src", "NVIDIA Reflex con V-Sync (tope automático bajo tus Hz)"}});
  return candidates;
}

std::optional<Json> detect_frame_cap(double fps, std::span<const double> ft,
                                     const std::vector<Json>& candidates) {
  const Json* best = nullptr;
  double best_fps = 0;
  for (const Json& candidate : candidates) {
    const double f = candidate_fps(candidate);
    // The band reaches further below the cap than above it: for 144 it runs from 138.96 to 145.44.
    // Written as a negated condition, it also rejects NaN.
    if (!(f > 0 && 0.965 * f <= fps && fps <= 1.01 * f)) continue;
    // The nearest cap wins, and on equal distance the earlier candidate stays, so hints go before
    // the refresh rate.
    if (!best || std::abs(f - fps) < std::abs(best_fps - fps)) {
      best = &candidate;
      best_fps = f;
    }
  }
  if (!best || !rate_is_stable(ft, fps)) return std::nullopt;
  // A second, closer limit applies to the chosen cap: at 144 the rate must lie within 2.16 FPS, so
  // 141 passes the band above but fails here.
  if (std::abs(best_fps - fps) > std::max(0.015 * best_fps, 1.5)) return std::nullopt;
  return Json{{"fps", best_fps}, {"src", member_or_null(*best, "src")}, {"known", true}};
}

LimiterResult limiter_verdict(const FrameRings& rings, const FrameHub& hub) {
  LimiterResult result{default_bottleneck(), nullptr, nullptr, nullptr, nullptr};
  const std::size_t k = duration_window(rings.ft, kWindowMs);
  if (k <= kMinFrames) return result;

  const std::span<const double> ft = newest(rings.ft, k);
  const double mft = mean_of(ft);
  const double fps = 1000 / mft;
  // Zero is a valid GPU time and only NaN is dropped. The comparisons used for the other series
  // are false for NaN, so they drop it too.
  const Series gb = select(newest(rings.gb, k), [](double v) { return !std::isnan(v); });
  const Series cb = select(newest(rings.cb, k), [](double v) { return v > 0; });
  const Series cw = select(newest(rings.cw, k), [](double v) { return v >= 0; });
  const Series gq = select(newest(rings.gq, k), [](double v) { return v >= 0; });
  result.cpu_busy_ms = mean_or_null(cb);
  result.cpu_wait_ms = mean_or_null(cw);
  result.gpu_busy_ms = mean_or_null(gb);
  result.gpu_queue_ms = mean_or_null(gq);
  if (!gb.usable) return result;

  const double g = gb.mean() / mft;
  // The 0 is a placeholder, not an idle CPU; later uses check cb.usable before relying on c.
  const double c = cb.usable ? cb.mean() / mft : 0.0;
  std::optional<Json> cap;
  const bool neither_busy = g < kCapBusyCeiling && (!cb.usable || c < kCapBusyCeiling);
  const bool cpu_waits = !cw.usable || cw.mean() / mft >= kCapWaitFloor;
  // The full ring is passed, not the two-second window, because the stability test needs at least
  // three one-second groups.
  if (neither_busy && cpu_waits) cap = detect_frame_cap(fps, rings.ft, cap_candidates(hub));

  const Verdict& verdict = mft > kLoadingFrameMs ? kLoad : cap ? kCap : verdict_from_ratios(g, c, cb.usable);
  // The CPU time and its FPS use the median, while cpu_load uses the mean, so the two need not
  // agree exactly.
  const double cpu_median = cb.usable ? median_of(cb.values) : 0.0;
  const double gpu_ms = gb.mean();

  Json b = Json::object();
  b["label"] = verdict.label;
  b["level"] = verdict.level;
  b["ratio"] = base::json_number(g);
  b["who"] = verdict.who;
  b["hint"] = verdict.hint;
  // Comparing addresses works because verdict is a reference to one of the constants, not a copy.
  // kCap is chosen only when cap holds a value, so it can be dereferenced in these branches.
  if (&verdict == &kCap) {
    const Json* src = base::json_member(*cap, "src");
    if (src && src->is_string()) {
      b["hint"] = fmt::format(
          "Tus FPS están topados a {:.0f} por {}: ni el CPU ni la GPU van al máximo. No es un cuello de "
          "botella.",
          candidate_fps(*cap), src->get<std::string>());
    }
  }
  // The load stops at 100 while ratio keeps the raw share: g = 1.07 gives a ratio of 1.07 and a
  // load of 100.
  b["gpu_load"] = base::json_number(std::min(100 * g, 100.0));
  b["cpu_load"] = cb.usable ? base::json_number(std::min(100 * c, 100.0)) : Json(nullptr);
  const double gpu_fps = 1000 / gpu_ms;
  // Zeros count as valid GPU times, so the mean can be 0 and the division infinite; null is stored
  // then.
  b["gpu_fps"] = gpu_ms > 0 && std::isfinite(gpu_fps) ? Json(gpu_fps) : Json(nullptr);
  b["cpu_fps"] = cb.usable ? base::json_number(1000 / cpu_median) : Json(nullptr);
  b["fps"] = base::json_number(fps);
  b["gpu_ms"] = base::json_number(gpu_ms);
  b["cpu_ms"] = cb.usable ? base::json_number(cpu_median) : Json(nullptr);
  if (&verdict == &kCap) {
    b["cap_fps"] = member_or_null(*cap, "fps");
    b["cap_src"] = member_or_null(*cap, "src");
    b["cap_known"] = member_or_null(*cap, "known");
  }
  result.bottleneck = std::move(b);
  return result;
}

}  // namespace vq::frames
