/*
 * Judges one stutter frame in two steps. Its busy times first put it on a side, then a fixed table
 * of rules reads the sensor summary, and each rule that matches offers a cause with a score that
 * depends on that side. The best score supplies the key, cause and tip, and the next ones become
 * the runners-up. When no rule matches, the side alone picks a fallback text. Nothing is kept
 * between calls, so the result depends only on the frame and the summary passed in.
 */
#include "verdict/stutter_cause.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "base/json_lookup.h"
#include "base/number_text.h"
#include "base/unicode.h"

namespace vq::verdict {
namespace {

using base::Json;

// A busy time of at least this share of the frame says which side the frame waited on.
constexpr double kBusyShareOfFrame = 0.7;
// Frame times below this are taken as this, so a broken row still compares sanely.
constexpr double kLeastFrameMs = 0.1;

// Limits ending in Pct compare with readings on a 0 to 100 scale. Limits ending in Share are
// fractions that are first multiplied with another reading.
constexpr double kVramFullPct = 92;
constexpr double kGpuClockDropShare = 0.85;
constexpr double kBackgroundCoreShare = 0.7;      // of one logical processor, the process's use
constexpr double kBackgroundJumpCoreShare = 0.5;  // of one logical processor, above its average
constexpr double kDefaultCorePct = 6.25;          // one of 16 logical processors
constexpr double kHeavyDiskReadMbs = 40;
constexpr double kHotCpuC = 85;
constexpr double kCpuClockDropShare = 0.88;
constexpr double kRamFullPct = 90;
constexpr std::size_t kMaxAlso = 2;

constexpr std::string_view kBackgroundTip =
    "Ciérralo mientras juegas o activa «Frenar las apps en segundo plano mientras juegas» en Optimizar → "
    "Modo juego.";
constexpr std::string_view kDriverTip =
    "Suele ser un driver (red/Wi-Fi, audio, RGB o USB). Actualízalo o prueba con LatencyMon cuál es.";

// What one rule scores on each side of the frame.
struct SideScores {
  // The rules fill these by position: SideScores{90, 60, 60, 60} is 90 on the gpu side and 60
  // elsewhere. Reordering the fields would compile and silently change the scores.
  int gpu, cpu, wait, unknown;
  int on(StutterSide side) const {
    switch (side) {
      case StutterSide::gpu:
        return gpu;
      case StutterSide::cpu:
        return cpu;
      case StutterSide::wait:
        return wait;
      case StutterSide::unknown:
        return unknown;
    }
    // Reached only for a value outside the enumerators; it gives the function a result on every
    // path.
    return unknown;
  }
};

// Filled by position with the cause text before the key, the reverse of StutterCause. Both are
// strings, so a swap would still compile.
struct Candidate {
  std::string cause;
  std::string key;
  int score = 0;
  std::string tip;
};

// A negative or non-finite busy time becomes "not measured" instead of "not busy". The difference
// matters in stutter_side, where a low value can lead to wait but an absent one leads to unknown.
// Zero stays a valid measurement.
std::optional<double> usable_busy(const std::optional<double>& busy) {
  if (!busy || !std::isfinite(*busy) || *busy < 0) return std::nullopt;
  return busy;
}

// A finite number of the summary; anything else counts as absent.
std::optional<double> reading(const Json& summary, std::string_view key) {
  const std::optional<double> value = base::json_double(base::json_member(summary, key));
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

std::string whole(double x) { return base::format_fixed(x, 0); }

// A clock below `share` of its running average.
bool clock_dropped(const Json& summary, std::string_view clock_key, std::string_view avg_key, double share) {
  // A missing clock or average means no drop. With a share of 0.85 and an average of 2000, a clock
  // of 1650 counts as dropped and 1750 does not.
  const std::optional<double> clock = reading(summary, clock_key);
  const std::optional<double> avg = reading(summary, avg_key);
  return clock && avg && *avg > 0 && *clock < share * *avg;
}

// Has the highest score of the rules on the gpu side (90), so a full graphics memory wins there
// whatever else matched.
std::optional<Candidate> vram_rule(const Json& summary, StutterSide side) {
  const std::optional<double> pct = reading(summary, "vram_pct");
  if (!pct || *pct < kVramFullPct) return std::nullopt;
  return Candidate{fmt::format("memoria de la tarjeta gráfica llena ({} %)", whole(*pct)), "vram",
                   SideScores{90, 60, 60, 60}.on(side),
                   "Baja «Objetivo de uso de VRAM» o la calidad de texturas en Gráficos del juego."};
}

std::optional<Candidate> gpu_clock_rule(const Json& summary, StutterSide side) {
  std::vector<std::string> reasons;
  if (const Json* throttle = base::json_array(base::json_member(summary, "gpu_throttle"))) {
    // Entries that are not strings are skipped, so an array without a single string acts like a
    // missing one and leaves the decision to the clock comparison.
    for (const Json& item : *throttle) {
      if (item.is_string()) reasons.push_back(item.get<std::string>());
    }
  }
  std::string what;
  if (!reasons.empty()) {
    what = fmt::format("bajó su reloj ({})", fmt::join(reasons, ", "));
  } else if (clock_dropped(summary, "gpu_clock", "gpu_clock_avg", kGpuClockDropShare)) {
    what = "bajó su reloj de golpe";
  } else {
    return std::nullopt;
  }
  return Candidate{"la tarjeta gráfica " + what, "gpu_clock", SideScores{85, 45, 45, 45}.on(side),
                   "Revisa la temperatura y el flujo de aire de la tarjeta; si subiste su límite de "
                   "potencia, regrésalo al de fábrica."};
}

// Both numbers are percentages of the whole processor, the same scale as core_pct, so they can be
// compared with shares of it directly.
struct BackgroundJump {
  std::string name;
  double cpu = 0;
  double jump = 0;
};

// The background process whose processor use jumped the most; the last of equal jumps.
std::optional<BackgroundJump> biggest_background_jump(const Json& summary) {
  const double core_pct = reading(summary, "core_pct").value_or(kDefaultCorePct);
  const Json* rows = base::json_array(base::json_member(summary, "bg"));
  if (!rows) return std::nullopt;
  std::optional<BackgroundJump> best;
  for (const Json& row : *rows) {
    const std::optional<std::string_view> name = base::json_text(base::json_member(row, "name"));
    const std::optional<double> cpu = reading(row, "cpu");
    if (!name || !cpu) continue;
    // Without an average the whole use counts as the jump.
    const double jump = *cpu - reading(row, "avg").value_or(0);
    // Both tests are needed: high use alone may be normal for that process. With core_pct 6.25, a
    // process at 10 % with an average of 8 % rose only 2 points and is passed over; with an
    // average of 2 % it rose 8 and is kept.
    if (*cpu < kBackgroundCoreShare * core_pct || jump < kBackgroundJumpCoreShare * core_pct) continue;
    if (!best || jump >= best->jump) best = BackgroundJump{std::string(*name), *cpu, jump};
  }
  return best;
}

// Leads on the cpu and wait sides (80), since another process can hold up a frame there. The name
// System, in any letter case, gets its own key and the driver tip, because it is part of Windows
// and cannot be closed like an app.
std::optional<Candidate> background_rule(const Json& summary, StutterSide side) {
  const std::optional<BackgroundJump> jump = biggest_background_jump(summary);
  if (!jump) return std::nullopt;
  const bool system = base::ascii_iequals(jump->name, "system");
  const std::string shown = system ? "Windows (proceso System: drivers)" : jump->name;
  return Candidate{fmt::format("{} usó de golpe el {} % del procesador", shown, whole(jump->cpu)),
                   system ? "drivers" : "bg", SideScores{40, 80, 80, 40}.on(side),
                   std::string(system ? kDriverTip : kBackgroundTip)};
}

std::optional<Candidate> download_rule(const Json& summary, StutterSide side) {
  // Anything but a true flag silences the rule. A missing rate does not; the text then reports a
  // rate of zero.
  if (base::json_bool(base::json_member(summary, "dl_heavy")) != true) return std::nullopt;
  const double mbs = reading(summary, "dl_mbs").value_or(0);
  return Candidate{fmt::format("el juego estaba descargando ({} MB/s, probablemente texturas)",
                               base::format_fixed(mbs, 1)),
                   "download", SideScores{55, 75, 75, 55}.on(side),
                   "Prueba apagar «Streaming de texturas bajo demanda» en Gráficos del juego."};
}

// Scores below download_rule on each side, so when both match the download is named ahead of the
// disk.
std::optional<Candidate> disk_rule(const Json& summary, StutterSide side) {
  const std::optional<double> mbs = reading(summary, "game_io_mbs");
  if (!mbs || *mbs < kHeavyDiskReadMbs) return std::nullopt;
  return Candidate{
      fmt::format("el juego estaba leyendo del disco ({} MB/s: cargando una zona o texturas)", whole(*mbs)),
      "disk", SideScores{45, 65, 65, 45}.on(side),
      "Normal al entrar a zonas nuevas; si pasa seguido, pon el juego en un SSD NVMe y deja que termine "
      "la precarga de shaders."};
}

std::optional<Candidate> cpu_heat_rule(const Json& summary, StutterSide side) {
  const std::optional<double> temp = reading(summary, "cpu_temp");
  // A hot result implies that the temperature is present, which is what allows the cause text
  // below to dereference it. At 80 °C with a dropped clock only the slowdown is mentioned, without
  // a temperature.
  const bool hot = temp && *temp >= kHotCpuC;
  const bool slowed = clock_dropped(summary, "cpu_clock", "cpu_clock_avg", kCpuClockDropShare);
  if (!hot && !slowed) return std::nullopt;
  // Each case is one whole sentence, so that it translates as one.
  std::string cause = !hot     ? std::string("el procesador bajó su velocidad")
                      : slowed ? fmt::format("el procesador a {} °C y bajó su velocidad", whole(*temp))
                               : fmt::format("el procesador a {} °C", whole(*temp));
  return Candidate{std::move(cause), "cpu_heat", SideScores{35, 70, 35, 35}.on(side),
                   "Mejora el flujo de aire del gabinete y del disipador; si subiste la potencia de la "
                   "tarjeta, regrésala al de fábrica."};
}

// Ties with vram_rule at 60 on the cpu, wait and unknown sides. Being last in kRules, it then
// comes after it.
std::optional<Candidate> ram_rule(const Json& summary, StutterSide side) {
  const std::optional<double> pct = reading(summary, "ram_pct");
  if (!pct || *pct < kRamFullPct) return std::nullopt;
  return Candidate{fmt::format("la RAM estaba al {} %", whole(*pct)), "ram",
                   SideScores{30, 60, 60, 60}.on(side),
                   "Cierra el navegador y apps que no uses mientras juegas."};
}

using Rule = std::optional<Candidate> (*)(const Json&, StutterSide);

// In rule order, which also orders candidates of equal score.
constexpr std::array<Rule, 7> kRules{vram_rule, gpu_clock_rule, background_rule, download_rule,
                                     disk_rule, cpu_heat_rule,  ram_rule};

struct Fallback {
  StutterSide side;
  std::string_view key, cause, tip;
};

// The cause when no rule speaks: what the side alone says.
constexpr std::array kFallbacks{
    Fallback{StutterSide::gpu, "gpu_scene",
             "la tarjeta gráfica tardó en dibujar ese cuadro (escena pesada: humo, explosiones o muchos "
             "efectos)",
             "Si pasa seguido, baja sombras, efectos volumétricos o partículas, o usa DLSS/FSR en Calidad."},
    Fallback{StutterSide::cpu, "game_cpu",
             "el procesador del lado del juego tardó (compilación de shaders, carga de zona o mucha acción)",
             "Deja que termine la precarga de shaders en el menú y revisa los hilos de render en Optimizar."},
    Fallback{StutterSide::wait, "wait",
             "el cuadro esperó a Windows o al driver (ni la tarjeta ni el juego estaban ocupados)",
             "Suele ser un driver (red/Wi-Fi, audio, RGB o USB), V-Sync o un tope de FPS mal puesto. Prueba "
             "LatencyMon."},
    Fallback{StutterSide::unknown, "unknown", "sin causa clara en ese momento",
             "Si se repite, graba una captura en En vivo para verlo con detalle."},
};

}  // namespace

// The views point to string literals, so they stay valid for the whole run.
std::string_view stutter_side_text(StutterSide side) {
  switch (side) {
    case StutterSide::gpu:
      return "gpu";
    case StutterSide::cpu:
      return "cpu";
    case StutterSide::wait:
      return "wait";
    case StutterSide::unknown:
      return "unknown";
  }
  return "unknown";
}

StutterSide stutter_side(const frames::HitchSample& detail) {
  // The floor also keeps the limit above zero; with a frame time of 0, any usable busy time would
  // otherwise reach it.
  const double ft = detail.ft > kLeastFrameMs ? detail.ft : kLeastFrameMs;  // NaN fails the test too
  const double limit = kBusyShareOfFrame * ft;
  const std::optional<double> gpu = usable_busy(detail.gb);
  const std::optional<double> cpu = usable_busy(detail.cb);
  if (gpu) {
    // The graphics card is tested first and wins when both are busy. For a 40 ms frame the limit
    // is 28 ms, so 30 ms on the card gives gpu even if the processor was busy for 39 ms.
    if (*gpu >= limit) return StutterSide::gpu;
    // The card is ruled out but the processor was not measured, so waiting cannot be told from
    // processor work.
    if (!cpu) return StutterSide::unknown;
    return *cpu >= limit ? StutterSide::cpu : StutterSide::wait;
  }
  // Without a reading of the card, a busy processor can still decide, but an idle one gives
  // unknown: wait needs both measurements.
  return cpu && *cpu >= limit ? StutterSide::cpu : StutterSide::unknown;
}

StutterCause attribute_stutter(const frames::HitchSample& detail, const Json& summary) {
  StutterCause result;
  // Must come before the rules run, because each one scores its candidate by this side.
  result.side = stutter_side(detail);

  std::vector<Candidate> candidates;
  for (const Rule rule : kRules) {
    if (std::optional<Candidate> candidate = rule(summary, result.side)) {
      candidates.push_back(std::move(*candidate));
    }
  }
  // Stability keeps rule order among equal scores. On the wait side, with download, disk, VRAM and
  // RAM all matching, the scores are 75, 65, 60 and 60: download is the cause, disk and VRAM are
  // the runners-up, and RAM is dropped.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.score > b.score; });

  if (candidates.empty()) {
    // The result is dereferenced without a check, so kFallbacks must keep one entry for each
    // StutterSide, including any value added later.
    const auto fallback = std::find_if(kFallbacks.begin(), kFallbacks.end(),
                                       [&](const Fallback& f) { return f.side == result.side; });
    result.key = fallback->key;
    result.cause = fallback->cause;
    result.tip = fallback->tip;
    return result;
  }
  result.key = candidates.front().key;
  result.cause = candidates.front().cause;
  result.tip = candidates.front().tip;
  // Starts at 1 because the front candidate is already the main cause.
  for (std::size_t i = 1; i < candidates.size() && result.also.size() < kMaxAlso; ++i) {
    result.also.push_back(candidates[i].cause);
  }
  return result;
}

std::string stutter_event_text(const frames::HitchSample& detail, const StutterCause& cause) {
  // The frame time is rounded to whole milliseconds and the baseline keeps one decimal: 48.2 and
  // 8.33 read as "Tirón de 48 ms (lo normal es 8.3 ms)".
  std::string text =
      fmt::format("Tirón de {} ms (lo normal es {} ms) · causa probable: {}",
                  base::format_fixed(detail.ft, 0), base::format_fixed(detail.baseline, 1), cause.cause);
  if (!cause.also.empty()) text += fmt::format(" (también: {})", fmt::join(cause.also, "; "));
  return text;
}

}  // namespace vq::verdict
