/*
 * Turns a capture's hardware data and measured values into a JSON list of findings, each with a
 * level, a title, an explanation and an advice. hardware_balance_verdict first looks up scores for
 * the processor and the card, then runs one small rule after another; a rule yields nothing when
 * the values it depends on are missing or its limits are not met. Order matters: the card rule
 * runs only while the list is still empty after the processor rule, and the small-memory hint
 * gives way to the memory-pressure finding. hardware_verdict_rule only repacks its inputs and
 * calls the same path.
 */
#include "verdict/hardware_verdict.h"

#include <fmt/format.h>

#include <array>
#include <string>
#include <string_view>

#include "base/json_lookup.h"
#include "base/json_tree.h"
#include "base/py_json.h"
#include "base/unicode.h"
#include "ratings/fps_model.h"
#include "ratings/model_scores.h"

namespace vq::verdict {
namespace {

using base::Json;

// The processor rule: the card waited for the processor in most frames and the monitor had room.
constexpr double kCpuBoundMaxGpuPct = 35;
// With a 240 Hz monitor the processor rule needs an average below 232.8 FPS; nearer to the refresh
// rate the monitor itself may be what limits.
constexpr double kCpuBoundHzShare = 0.97;
// Red needs both this much waiting and a known processor score below kCpuRedBelowScore; in every
// other case the processor finding stays yellow.
constexpr double kCpuRedWaitPct = 80;
constexpr double kCpuRedBelowScore = 80;
// Changes only the advice of the processor finding. Its counterpart kFastestGpuScore suppresses
// the card finding altogether.
constexpr double kFastestCpuScore = 95;
// The card's own rate is quoted only when it beats the average by more than a tenth: at 100 FPS,
// 112 is quoted and 108 is not.
constexpr double kGpuFpsMargin = 1.1;
constexpr double kBackgroundCpuPct = 6;
// The card rule: the card was busy in nearly every frame, below what the monitor or 150 FPS ask.
constexpr double kGpuBoundMinPct = 85;
// Applied to the lower of the refresh rate and the ceiling: 57 FPS on a 60 Hz monitor, 142.5 FPS
// at 150 Hz and above, and also when the refresh rate is unknown.
constexpr double kGpuBoundHzShare = 0.95;
constexpr double kGpuBoundHzCeiling = 150;
constexpr double kFastestGpuScore = 95;
constexpr double kSuggestedCardMinFps = 172;  // 150 FPS held steady, with its dips
// The memory rules.
constexpr double kRamPressureMaxPct = 90;
constexpr double kRamPressureAvgPct = 85;
constexpr double kRamRedMaxPct = 95;
constexpr double kSmallRamGb = 16;
constexpr double kCpuSideMaxGpuPct = 50;  // the processor side weighs: memory size and speed matter
// On a card with 8 GB the finding starts at 7.52 GB used.
constexpr double kVramFullShare = 0.94;
// The cooling rule: where processors and cards throttle.
constexpr double kCpuThrottleC = 95;
constexpr double kGpuThrottleC = 105;
// Without a known refresh rate the monitor never limits.
constexpr double kUnknownHz = 999;

// The score must be on the scale of ratings::ScoreTable::gpu, because it is compared with the
// user's own card score and fed to the same FPS model.
struct SuggestedCard {
  std::string_view name;
  double score;
};

// Keep this sorted from slowest to fastest: suggested_card stops at the first card that fits, so a
// fast card placed too early would hide a smaller one that is enough.
constexpr std::array kGeneralCards{
    SuggestedCard{"RTX 5060", 35.8}, SuggestedCard{"RTX 5060 Ti 16 GB", 43.9},
    SuggestedCard{"RTX 5070", 57.6}, SuggestedCard{"RTX 5070 Ti", 69.8},
    SuggestedCard{"RTX 5080", 76.7}, SuggestedCard{"RTX 5090", 100.0},
};
// The RTX entries at the end leave something to suggest when no Radeon card of the list is faster
// than the user's or reaches the target.
constexpr std::array kRadeonCards{
    SuggestedCard{"RX 9060 XT 16 GB", 40.2}, SuggestedCard{"RX 9070", 62.1},
    SuggestedCard{"RX 9070 XT", 69.7},       SuggestedCard{"RTX 5080", 76.7},
    SuggestedCard{"RTX 5090", 100.0},
};

// The level is a view, so it must point to text that outlives the finding; the rules here use
// string literals. The other texts are owned because some of them are formatted.
struct HardwareFinding {
  std::string_view level;
  std::string title;
  std::string text;
  std::string upgrade;
};

struct Parts {
  std::string cpu_name;
  std::string gpu_name;
  std::optional<double> cpu_score;  // nothing when no row of the table names the model
  std::optional<double> gpu_score;
};

// Turns a 0 into "not measured", so that later code can test one condition and never compares
// against or multiplies by an empty reading.
std::optional<double> valid(std::optional<double> value) {
  return value && *value != 0 ? value : std::nullopt;
}

std::optional<double> number_at(const Json& object, std::string_view key) {
  return base::json_double(base::json_member(object, key));
}

std::optional<double> nonzero_at(const Json& object, std::string_view key) {
  return valid(number_at(object, key));
}

// Lets a 0 through as a real reading; callers for which 0 means not measured wrap the result in
// valid.
std::optional<double> sensor_stat(const Json& sensor_stats, std::string_view sensor, std::string_view stat) {
  return base::json_double(base::json_member(base::json_member(sensor_stats, sensor), stat));
}

std::string fixed(double value, int decimals) { return fmt::format("{:.{}f}", value, decimals); }

// A missing name becomes an empty string and is still looked up. The card lookup also receives the
// memory size, with a flag that tells a known size from the 0 filled in for an unknown one.
Parts identify_parts(const Json& context, std::optional<double> vram_total_gb) {
  Parts parts;
  parts.cpu_name = std::string{base::json_text(base::json_member(context, "cpu")).value_or("")};
  parts.gpu_name = std::string{base::json_text(base::json_member(context, "gpu")).value_or("")};
  parts.cpu_score = ratings::model_score(ratings::ScoreTable::cpu, parts.cpu_name);
  const ratings::VramSize vram{vram_total_gb.has_value(), vram_total_gb.value_or(0)};
  parts.gpu_score = ratings::model_score(ratings::ScoreTable::gpu, parts.gpu_name, vram);
  return parts;
}

// Example: the card was the limit in 15 % of the frames at 140 FPS on a 240 Hz monitor, with a
// processor score of 70. 15 is within 35 and 140 is below 232.8, so the rule fires; the card
// waited in 85 % of the frames and the score is below 80, so the level is red.
std::optional<HardwareFinding> cpu_finding(const Parts& parts, const HardwareMeasures& m, double hz,
                                           const Json& background) {
  const std::optional<double> fps = valid(m.fps_avg);
  // A frame cap also leaves the card idle for part of each frame, so without this check capped
  // captures would be blamed on the processor.
  if (m.cap_explained || !m.gpu_bound_pct || !fps) return std::nullopt;
  if (*m.gpu_bound_pct > kCpuBoundMaxGpuPct || *fps >= kCpuBoundHzShare * hz) return std::nullopt;

  const double waited_pct = 100 - *m.gpu_bound_pct;
  const bool red = waited_pct >= kCpuRedWaitPct && parts.cpu_score && *parts.cpu_score < kCpuRedBelowScore;
  std::string text = fmt::format(
      "La tarjeta gráfica estuvo esperando al procesador en el {} % de los cuadros: tu GPU podría dar más "
      "FPS",
      fixed(waited_pct, 0));
  if (const std::optional<double> gpu_fps = valid(m.gpu_fps); gpu_fps && *gpu_fps > kGpuFpsMargin * *fps) {
    text += fmt::format(" (≈ {} FPS según lo medido)", fixed(*gpu_fps, 0));
  }
  text += " con un procesador más rápido.";
  // Other programs' load is mentioned ahead of the upgrade advice, since closing them costs
  // nothing. A missing average simply leaves the sentence out.
  if (const std::optional<double> others = number_at(background, "avg");
      others && *others >= kBackgroundCpuPct) {
    text += fmt::format(
        " Antes de cambiar hardware, libera el CPU: otros programas usaron {} % durante la captura.",
        fixed(*others, 0));
  }
  // An unknown score counts as 0 for the advice, so it can never take the branch for the fastest
  // processors.
  std::string upgrade =
      parts.cpu_score && *parts.cpu_score >= kFastestCpuScore
          ? "Tu procesador ya es de lo más rápido para juegos: el límite es el propio motor de VQ. Revisa "
            "RendererWorkerCount y la RAM (velocidad y doble canal)."
          : fmt::format("Mejora con más impacto: {}.",
                        ratings::cpu_upgrade_advice(ratings::cpu_platform(parts.cpu_name),
                                                    parts.cpu_score.value_or(0)));
  return HardwareFinding{red ? "red" : "yellow", "El procesador se queda corto para tu tarjeta gráfica",
                         std::move(text), std::move(upgrade)};
}

// The first card of the list, faster than the user's own, that the model puts above 150 steady FPS
// at the game's resolution and render scale with the user's processor.
std::optional<std::string_view> suggested_card(const Parts& parts, const Json& context) {
  // Width and height fall back to 0, and a missing or zero render scale to 100. Without a width or
  // either score the model has nothing to work with, and the caller uses a general sentence
  // instead.
  const Json* display = base::json_member(context, "display");
  const double w = base::json_double(base::json_member(display, "w")).value_or(0);
  const double h = base::json_double(base::json_member(display, "h")).value_or(0);
  const double scale =
      valid(base::json_double(base::json_member(base::json_member(context, "render"), "scale")))
          .value_or(100);
  if (w == 0 || !parts.cpu_score || !parts.gpu_score) return std::nullopt;

  // The name is lowered first, so the search for "radeon" ignores case.
  const bool radeon = base::ascii_lower(parts.gpu_name).find("radeon") != std::string::npos;
  // Generic because the two lists are arrays of different lengths and therefore different types.
  const auto pick = [&](const auto& cards) -> std::optional<std::string_view> {
    for (const SuggestedCard& card : cards) {
      // A card no faster than the user's would be no upgrade at all.
      if (card.score <= *parts.gpu_score) continue;
      if (ratings::estimate_fps(*parts.cpu_score, card.score, w, h, scale).fps > kSuggestedCardMinFps) {
        return card.name;
      }
    }
    return std::nullopt;
  };
  return radeon ? pick(kRadeonCards) : pick(kGeneralCards);
}

// Needs a known card score, unlike the processor rule, which also works without a processor score.
// With a 144 Hz monitor the limit is 0.95 × 144 = 136.8 FPS: a card busy in 90 % of the frames is
// reported at 120 FPS but not at 140.
std::optional<HardwareFinding> gpu_finding(const Parts& parts, const HardwareMeasures& m, double hz,
                                           const Json& context) {
  const std::optional<double> fps = valid(m.fps_avg);
  if (!m.gpu_bound_pct || !fps || !parts.gpu_score) return std::nullopt;
  if (*m.gpu_bound_pct < kGpuBoundMinPct || *fps >= kGpuBoundHzShare * std::min(hz, kGpuBoundHzCeiling) ||
      *parts.gpu_score >= kFastestGpuScore) {
    return std::nullopt;
  }
  // Stays empty when no listed card is both faster and quick enough; the finding is still made,
  // with advice that names no model.
  const std::optional<std::string_view> card = suggested_card(parts, context);
  return HardwareFinding{
      "yellow", "La tarjeta gráfica es el límite",
      fmt::format("La GPU fue el límite en el {} % de los cuadros y el promedio quedó en {} FPS. Bajar "
                  "sombras/efectos o usar un modo de DLSS/FSR más rápido es lo primero.",
                  fixed(*m.gpu_bound_pct, 0), fixed(*fps, 0)),
      card ? fmt::format("Para 150 FPS estables con tu resolución y escalado: una {} o similar.", *card)
           : std::string{"Una tarjeta de gama más alta daría más FPS con estos ajustes."}};
}

std::optional<HardwareFinding> single_channel_finding(const Json& ram) {
  // An absent module count also compares as different from 1, so only a count of exactly one
  // reports single channel.
  if (number_at(ram, "modules") != 1.0) return std::nullopt;
  return HardwareFinding{
      "red", "La RAM trabaja en canal sencillo",
      "Con un solo módulo la memoria tiene la mitad de ancho de banda: VQ pierde muchos FPS y estabilidad, "
      "sobre todo si el procesador es el límite.",
      "Agrega un segundo módulo igual (misma capacidad y velocidad) para activar doble canal."};
}

// Either a high peak or a high average is enough, and one of them may be missing. A peak of 92 %
// with no average gives a yellow finding whose text shows a dash for the average. Only the peak
// can raise the level to red, from 95 % on.
std::optional<HardwareFinding> memory_pressure_finding(const Json& ram, const Json& sensor_stats,
                                                       const Json& background) {
  const std::optional<double> max = sensor_stat(sensor_stats, "ram_pct", "max");
  const std::optional<double> avg = sensor_stat(sensor_stats, "ram_pct", "avg");
  if (!(max && *max >= kRamPressureMaxPct) && !(avg && *avg >= kRamPressureAvgPct)) return std::nullopt;

  const auto shown = [](std::optional<double> value) { return value ? fixed(*value, 0) : std::string{"—"}; };
  std::string text = fmt::format(
      "La RAM llegó al {} % (promedio {} %): Windows empieza a usar el disco como memoria y aparecen "
      "tirones.",
      shown(max), shown(avg));
  // The hint appears only when the background object actually holds a ram_top entry with content;
  // a null background skips it.
  if (base::json_truthy(background)) {
    const Json* ram_top = base::json_member(background, "ram_top");
    if (ram_top && base::json_truthy(*ram_top)) text += " Revisa también los programas en segundo plano.";
  }
  // An unknown size is treated like a small one and gets the advice to go to 32 GB. Above 16 GB
  // the advice also offers closing programs.
  const std::optional<double> gb = nonzero_at(ram, "gb");
  return HardwareFinding{max && *max >= kRamRedMaxPct ? "red" : "yellow", "La memoria RAM se queda corta",
                         std::move(text),
                         !gb || *gb <= kSmallRamGb ? "Amplía a 32 GB (2 × 16 GB)."
                                                   : "Amplía la RAM o cierra programas pesados al jugar."};
}

// Gates the two rules on memory size and speed, which matter little while the card is the limit.
// An unmeasured share counts as no, so both rules then stay silent.
bool processor_side_weighs(const HardwareMeasures& m) {
  return m.gpu_bound_pct && *m.gpu_bound_pct <= kCpuSideMaxGpuPct;
}

// Only a gray hint, because the capture showed no actual shortage: the caller runs this rule just
// when memory_pressure_finding found nothing.
std::optional<HardwareFinding> small_ram_finding(const Json& ram, const HardwareMeasures& m) {
  const std::optional<double> gb = nonzero_at(ram, "gb");
  if (!processor_side_weighs(m) || !gb || *gb > kSmallRamGb) return std::nullopt;
  return HardwareFinding{"gray", "16 GB de RAM es el mínimo",
                         "VQ con Discord y un navegador abierto ronda 14–16 GB: con 16 GB vas justo.",
                         "32 GB es lo ideal hoy para VQ."};
}

// The base speed of each memory type, below which XMP or EXPO is plainly off.
struct BaseSpeed {
  std::string_view type;
  double rated_from;
};
// A memory type that is not listed here is never reported as slow. DDR5 at 4800 is reported, DDR5
// at 5600 is not.
constexpr std::array kBaseSpeeds{BaseSpeed{"DDR5", 5600}, BaseSpeed{"DDR4", 3000}};

// Type and speed must both be known. The speed is compared as a number, but the text prints the
// original JSON value, which is dereferenced only after the check on speed has passed.
std::optional<HardwareFinding> memory_speed_finding(const Json& ram, const HardwareMeasures& m) {
  const std::optional<std::string_view> type = base::json_text(base::json_member(ram, "type"));
  const Json* speed_value = base::json_member(ram, "speed");
  const std::optional<double> speed = valid(base::json_double(speed_value));
  if (!processor_side_weighs(m) || !type || !speed) return std::nullopt;
  bool slow = false;
  for (const BaseSpeed& base_speed : kBaseSpeeds) {
    if (*type == base_speed.type && *speed < base_speed.rated_from) slow = true;
  }
  if (!slow) return std::nullopt;
  return HardwareFinding{
      "yellow", "La RAM corre a velocidad base",
      fmt::format("Tu memoria trabaja a {} MT/s y el procesador es el límite: la velocidad de la RAM influye "
                  "directamente en los FPS cuando limita el CPU.",
                  base::py_str(*speed_value)),
      "Sin comprar nada: activa XMP/EXPO en la BIOS (guía en Optimizar)."};
}

// Compares the peak use from the sensors with the card's total from the measures. With 11.5 of 12
// GB the limit is 11.28, so the finding is made; a 0 on either side counts as unknown and ends the
// rule.
std::optional<HardwareFinding> vram_finding(const Json& sensor_stats, const HardwareMeasures& m) {
  const std::optional<double> total = valid(m.vram_total_gb);
  const std::optional<double> used = valid(sensor_stat(sensor_stats, "vram_gb", "max"));
  if (!total || !used || *used < kVramFullShare * *total) return std::nullopt;
  return HardwareFinding{
      "yellow", fmt::format("La VRAM ({} GB) se llena con estos ajustes", fixed(*total, 0)),
      fmt::format(
          "Se usaron {} de {} GB: cuando se llena, el juego mueve texturas a la RAM y aparecen tirones.",
          fixed(*used, 1), fixed(*total, 0)),
      "Baja la calidad de texturas; a futuro, una tarjeta con 16 GB de VRAM o más."};
}

// One part at its limit is enough, and the text does not say which one it was.
std::optional<HardwareFinding> cooling_finding(const Json& sensor_stats) {
  const std::optional<double> cpu_t = sensor_stat(sensor_stats, "cpu_temp", "max");
  // The hotspot reading is preferred; when it is missing or 0, the ordinary card temperature takes
  // its place and is held to the same 105 °C.
  std::optional<double> gpu_t = valid(sensor_stat(sensor_stats, "gpu_hotspot", "max"));
  if (!gpu_t) gpu_t = sensor_stat(sensor_stats, "gpu_temp", "max");
  if (!(cpu_t && *cpu_t >= kCpuThrottleC) && !(gpu_t && *gpu_t >= kGpuThrottleC)) return std::nullopt;
  return HardwareFinding{
      "red", "El enfriamiento limita el rendimiento",
      "Las temperaturas llegaron al punto en que el hardware baja su velocidad para protegerse.",
      "Mejor disipador o flujo de aire en el gabinete; revisa polvo y pasta térmica."};
}

Json finding_json(const HardwareFinding& finding) {
  return Json{{"level", std::string{finding.level}},
              {"title", finding.title},
              {"text", finding.text},
              {"upgrade", finding.upgrade}};
}

}  // namespace

Json hardware_balance_verdict(const Json& context, const Json& sensor_stats, const HardwareMeasures& measures,
                              const Json& background) {
  const std::optional<double> vram_total_gb = valid(measures.vram_total_gb);
  const Parts parts = identify_parts(context, vram_total_gb);
  const double hz = valid(measures.max_hz).value_or(kUnknownHz);
  const Json* ram_value = base::json_member(context, "ram");
  // Static, so that the reference below can bind to it as readily as to the capture's own object,
  // without copying either. With an empty object the memory rules simply find no fields.
  static const Json kNoRam = Json::object();
  const Json& ram = ram_value && base::json_truthy(*ram_value) ? *ram_value : kNoRam;

  Json findings = Json::array();
  const auto add = [&findings](const std::optional<HardwareFinding>& finding) {
    if (finding) findings.push_back(finding_json(*finding));
  };
  // Must stay the first rule: the empty-list test that follows reads "no processor finding" from
  // the list, and any finding added earlier would silence the card rule.
  add(cpu_finding(parts, measures, hz, background));
  // Never both: when the processor held the card back, the card is not the limit.
  if (findings.empty()) add(gpu_finding(parts, measures, hz, context));
  add(single_channel_finding(ram));
  // The two are alternatives because both may advise 32 GB; measured pressure is the stronger
  // statement and wins.
  if (std::optional<HardwareFinding> pressure = memory_pressure_finding(ram, sensor_stats, background)) {
    add(pressure);
  } else {
    add(small_ram_finding(ram, measures));
  }
  add(memory_speed_finding(ram, measures));
  add(vram_finding(sensor_stats, measures));
  add(cooling_finding(sensor_stats));
  return findings;
}

Json hardware_verdict_rule(const HardwareVerdictInputs& inputs) {
  // Filled by position, so the order must match the fields of HardwareMeasures. Most of them share
  // one type, and swapping two of those would still compile.
  const HardwareMeasures measures{inputs.gpu_bound_pct, inputs.cap_explained, inputs.fps_avg,
                                  inputs.max_hz,        inputs.gpu_fps,       inputs.vram_total_gb};
  return hardware_balance_verdict(inputs.context, inputs.sensor_stats, measures, inputs.background);
}

}  // namespace vq::verdict
