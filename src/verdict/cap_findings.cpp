/*
 * Explains what held the frame rate: a configured cap, the graphics card or the processor.
 * limiter_rules first condenses the capture into a Measures, collects the caps that were active
 * and tests the lowest one against the median and average FPS. If that cap does not explain the
 * frames, a very even frame time is taken as a sign of some other cap, and failing that the share
 * of GPU-bound frames names the limiter. The comparison with the monitor's refresh rate runs last,
 * because an explained cap silences its warning.
 */
#include "verdict/cap_findings.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "base/json_lookup.h"
#include "base/json_tree.h"
#include "base/py_json.h"
#include "base/unicode.h"
#include "common/cfg_values.h"
#include "ratings/fixed_decimals.h"
#include "verdict/finding.h"
#include "verdict/verdict_text.h"

namespace vq::verdict {
namespace {

constexpr std::string_view kBalanceArea = "Equilibrio";
constexpr std::string_view kSmoothnessArea = "Fluidez";

// Templates without a value, which valued() sets on a copy. The texts are the name for titles, the
// same name with its preposition, and the description used in causes and fixes.
constexpr FpsCap kGameCap{"el juego", "del juego", "el límite de FPS del juego («Límite de FPS en partida»)"};
constexpr FpsCap kNvidiaCap{"el Panel de NVIDIA", "del Panel de NVIDIA",
                            "el límite del Panel de control de NVIDIA («Velocidad máxima de fotogramas»)"};
constexpr FpsCap kReflexVsyncCap{"Reflex + V-Sync", "de Reflex + V-Sync",
                                 "NVIDIA Reflex con V-Sync activado (limita solo, un poco debajo de tus Hz)"};

constexpr double kCpuSlackBusyShare = 0.8;  // CPU Busy under this share of the frame leaves slack
constexpr double kCpuSlackWaitShare = 0.12;
// Stands in for a missing deviation and is large enough to fail the stability test: passing it
// would take a median frame time above 1237 ms.
constexpr double kUnknownStdevMs = 99.0;
constexpr double kStableMaxGpuBoundPct = 60;
constexpr double kStableStdevShare = 0.08;
constexpr double kStableStdevFloorMs = 0.25;

// For a cap of 60 the median has to lie between 57 and 61.2 FPS and the average has to reach 54.
// The average is allowed to fall lower because a few long stutters pull it down while the median
// hardly moves.
constexpr double kAtCapLow = 0.95;
constexpr double kAtCapHigh = 1.02;
constexpr double kAtCapAverage = 0.9;
constexpr double kMarginOverCap = 1.08;
constexpr double kGpuMarginUtilPct = 90;
constexpr double kCpuMarginUtilPct = 85;
constexpr double kRaiseCapBelowHz = 0.95;

constexpr double kGpuLimitPct = 70;
constexpr double kCpuLimitPct = 35;
constexpr double kBelowRefreshShare = 0.8;

// Everything measured once for the rules of the block.
struct Measures {
  std::optional<double> fps_avg;
  std::optional<double> fps_low1;
  std::optional<double> gpu_bound_pct;
  std::optional<double> gpu_fps;
  std::optional<double> cpu_fps;
  std::optional<double> cpu_busy_median;
  // The FPS estimates above are what each side could reach by its busy time alone; an empty one
  // means that the time was missing or zero.
  double ft_stdev = kUnknownStdevMs;
  double fps_median = 0;
  bool cpu_slack = false;
  bool stable_cap = false;
};

// Zeros are dropped along with gaps, so callers can divide by the result.
std::optional<double> nonzero_median(const std::vector<std::optional<double>>& series) {
  std::vector<double> values;
  for (const auto& value : series)
    if (value && *value != 0) values.push_back(*value);
  const std::optional<double> median = median_of(std::move(values));
  if (!median || *median == 0) return std::nullopt;
  return median;
}

// Tells whether the processor had time left in each frame. Busy time comes first: a median of 80 %
// of the frame or more means no slack. Measured waits then have to confirm the slack, provided
// that enough frames carry one. `m.cpu_busy_median` must be filled in before the call.
bool has_cpu_slack(const Measures& m, const VerdictBasis& basis, const CaptureSeries& series) {
  std::vector<double> waits;
  for (const auto& value : series.cw)
    if (value) waits.push_back(*value);
  // Reads the optional without a check, so both uses test `m.cpu_busy_median` first.
  const auto busy_share = [&] { return *m.cpu_busy_median / basis.ft_median; };
  // Waits known for at most half of the frames are not relied on, and busy time decides alone.
  // With neither measured, slack is assumed. Beyond this point `waits` holds at least one value,
  // so its mean has a divisor.
  if (2 * waits.size() <= basis.frame_count)
    return m.cpu_busy_median ? busy_share() < kCpuSlackBusyShare : true;
  if (m.cpu_busy_median && busy_share() >= kCpuSlackBusyShare) return false;
  const double mean_wait =
      std::accumulate(waits.begin(), waits.end(), 0.0) / static_cast<double>(waits.size());
  const double mean_frame =
      std::accumulate(series.ft.begin(), series.ft.end(), 0.0) / static_cast<double>(basis.frame_count);
  // A mean wait of 2 ms in a mean frame of 16 ms is 0.125 and passes; 1.5 ms is about 0.094 and
  // does not.
  return mean_wait / mean_frame >= kCpuSlackWaitShare;
}

Measures measure(const VerdictInputs& inputs, const VerdictBasis& basis) {
  Measures m;
  m.fps_avg = stat_nonzero(inputs.stats, "fps_avg");
  m.fps_low1 = stat_nonzero(inputs.stats, "fps_low1");
  m.gpu_bound_pct = stat_number(inputs.stats, "gpu_bound_pct");
  // Milliseconds per frame turned into frames per second: 8 ms of GPU work would allow 125 FPS.
  if (const auto busy = stat_nonzero(inputs.stats, "gpu_busy_avg")) m.gpu_fps = 1000 / *busy;
  m.cpu_busy_median = nonzero_median(inputs.series.cb);
  if (m.cpu_busy_median) m.cpu_fps = 1000 / *m.cpu_busy_median;
  m.ft_stdev = stat_nonzero(inputs.stats, "ft_stdev").value_or(kUnknownStdevMs);
  m.cpu_slack = has_cpu_slack(m, basis, inputs.series);
  m.fps_median = 1000 / basis.ft_median;
  // Frames this even, with a GPU that is often idle and a processor with time to spare, point to
  // something pacing them. An unknown GPU-bound share rules the conclusion out.
  m.stable_cap = m.gpu_bound_pct && *m.gpu_bound_pct < kStableMaxGpuBoundPct &&
                 m.ft_stdev < std::max(kStableStdevShare * basis.ft_median, kStableStdevFloorMs) &&
                 m.cpu_slack;
  return m;
}

std::optional<double> cap_number(const base::Json& value) {
  return common::parse_cfg_number(base::trim_white_space(base::py_str(value)));
}

FpsCap valued(FpsCap cap, double value) {
  cap.value = value;
  return cap;
}

// Prints the refresh rate as the context holds it, while the calculations use `inputs.max_hz`.
std::string hz_text(const VerdictInputs& inputs) {
  const base::Json* hz = base::json_member(inputs.context, "max_hz");
  return hz ? base::py_str(*hz) : std::string();
}

std::string loads_text(std::optional<double> cpu_util, std::optional<double> gpu_util) {
  std::vector<std::string> parts;
  if (cpu_util) parts.push_back(fmt::format("CPU al {} %", fixed(*cpu_util, 0)));
  if (gpu_util) parts.push_back(fmt::format("GPU al {} %", fixed(*gpu_util, 0)));
  return fmt::format("{}", fmt::join(parts, " y "));
}

// "la GPU ~N FPS y el CPU/juego ~M FPS", or empty without either busy time.
std::string estimates(const Measures& m) {
  std::vector<std::string> parts;
  if (m.gpu_fps && *m.gpu_fps != 0) parts.push_back(fmt::format("la GPU ~{} FPS", fixed(*m.gpu_fps, 0)));
  if (m.cpu_fps && *m.cpu_fps != 0)
    parts.push_back(fmt::format("el CPU/juego ~{} FPS", fixed(*m.cpu_fps, 0)));
  return fmt::format("{}", fmt::join(parts, " y "));
}

// Called once the FPS are known to sit at the cap; it decides whether removing the cap would gain
// anything. `capped_by` is set only if both sides have margin, whereas `cap_explained` was already
// set by the caller in either case.
void at_cap_finding(VerdictLists& lists, const VerdictInputs& inputs, const Measures& m, const FpsCap& cap,
                    LimiterOutcome& out) {
  const auto cpu_util = summary_number(inputs.sensor_stats, "cpu_util", "avg");
  const auto gpu_util = summary_number(inputs.sensor_stats, "gpu_util", "avg");
  // Busy time is preferred: under a cap of 60 the GPU needs an estimate of 64.8 FPS, which 15 ms
  // of work (66.7) reaches and 16 ms (62.5) does not. Without it, average utilization decides. If
  // that is missing too, the GPU is taken to have no margin but the processor is taken to have
  // some.
  const bool gpu_margin =
      m.gpu_fps ? *m.gpu_fps >= kMarginOverCap * cap.value : gpu_util && *gpu_util < kGpuMarginUtilPct;
  const bool cpu_margin =
      m.cpu_fps ? *m.cpu_fps >= kMarginOverCap * cap.value : !cpu_util || *cpu_util < kCpuMarginUtilPct;
  const std::string loads = loads_text(cpu_util, gpu_util);
  std::string estimate = estimates(m);
  if (!estimate.empty()) estimate = fmt::format(" Sin el límite, con lo medido {}.", estimate);
  const std::string cause = fmt::format("Está activo {}.", cap.description);

  if (gpu_margin && cpu_margin) {
    out.capped_by = cap;
    std::string detail =
        fmt::format("Los FPS van pegados al límite (mediana {} FPS)", fixed(m.fps_median, 0));
    if (!loads.empty()) detail += fmt::format(" con {} en promedio", loads);
    if (m.gpu_bound_pct)
      detail += fmt::format(" y la GPU ocupada solo el {} % de los cuadros", fixed(*m.gpu_bound_pct, 0));
    detail +=
        ": les sobra margen, así que el tope es de configuración, no un problema de procesador ni de "
        "tarjeta gráfica." +
        estimate;
    std::string fix =
        inputs.max_hz && kRaiseCapBelowHz * *inputs.max_hz > cap.value
            ? fmt::format(
                  "Si quieres más FPS, sube o quita {}: tu monitor es de {} Hz y tu equipo tiene margen.",
                  cap.description, hz_text(inputs))
            : std::string(
                  "No hace falta cambiar nada: el límite está cerca de tus Hz y deja margen para que el "
                  "ritmo de cuadros sea parejo.");
    push_finding(lists.findings, "gray", kBalanceArea,
                 fmt::format("FPS topados por {} en {} FPS", cap.name, fixed(cap.value, 0)),
                 std::move(detail), {cause}, {std::move(fix)}, true);
    return;
  }
  std::string detail =
      !gpu_margin && !cpu_margin
          ? std::string("Los FPS llegan al límite, pero CPU y GPU ya trabajan cerca de su máximo")
          : fmt::format("Los FPS llegan al límite, pero {} ya trabaja cerca de su máximo",
                        gpu_margin ? "el CPU" : "la GPU");
  if (!loads.empty()) detail += fmt::format(" ({})", loads);
  detail += ": quitar el límite daría pocos FPS extra." + estimate;
  push_finding(lists.findings, "gray", kBalanceArea,
               fmt::format("FPS en el límite {} ({} FPS), con poco margen", cap.of_name, fixed(cap.value, 0)),
               std::move(detail), {cause}, {}, true);
}

void limiter_finding(VerdictLists& lists, const Measures& m, const GameFlags& flags) {
  // The caller must have checked that the share is present. From 70 % up the GPU is the limiter,
  // down from 35 % the processor is, and anything between counts as balanced.
  const double bound = *m.gpu_bound_pct;
  std::string estimate = estimates(m);
  if (!estimate.empty()) estimate = fmt::format(" Con lo medido, {}.", estimate);
  if (bound >= kGpuLimitPct) {
    push_finding(
        lists.findings, "gray", kBalanceArea, "Limita la tarjeta gráfica (lo ideal)",
        fmt::format("La GPU estuvo ocupada todo el cuadro el {} % del tiempo: rinde al máximo y el CPU "
                    "le sobra.{}",
                    fixed(bound, 0), estimate),
        {}, {}, true);
  } else if (bound <= kCpuLimitPct) {
    std::vector<std::string> fixes{
        "Revisa el valor sugerido de RendererWorkerCount en «Hilos de render», en Optimizar → Optimizar PC.",
        "Confirma que la RAM tiene XMP/EXPO activado.", "Cierra programas en segundo plano."};
    if (flags.boost_advice_needed)
      fixes.emplace_back(
          "NVIDIA Reflex «Activado + Boost» mantiene la GPU a máxima velocidad aunque espere al CPU.");
    push_finding(
        lists.findings, "yellow", kBalanceArea, "Limita el procesador / el juego",
        fmt::format("La GPU estuvo esperando al CPU la mayor parte del tiempo (solo {} % de cuadros con "
                    "GPU ocupada).{} Subir gráficos casi no costaría FPS; bajarlos no los aumentaría.",
                    fixed(bound, 0), estimate),
        {"El hilo principal del juego, la velocidad del CPU o de la RAM son el límite."}, std::move(fixes),
        true);
  } else {
    push_finding(
        lists.findings, "gray", kBalanceArea, "CPU y GPU equilibrados",
        fmt::format("Unas veces limita la GPU y otras el CPU ({} % de cuadros con la GPU al límite).{}",
                    fixed(bound, 0), estimate),
        {}, {}, false);
  }
}

void refresh_rule(VerdictLists& lists, const VerdictInputs& inputs, const Measures& m, bool cap_explained) {
  if (!m.fps_avg || !inputs.max_hz) return;
  const double hz = *inputs.max_hz;
  // On a 144 Hz monitor the warning needs an average under 115.2 FPS, a known 1% low and no cap
  // that explains the rate; a chosen cap should not be reported as weak hardware. Averages from
  // there up to the refresh rate usually produce no message at all.
  if (*m.fps_avg < kBelowRefreshShare * hz && m.fps_low1 && !cap_explained) {
    std::string cause;
    std::vector<std::string> fixes;
    if (m.gpu_bound_pct && *m.gpu_bound_pct >= kGpuLimitPct) {
      cause = "La tarjeta gráfica no da para más con estos ajustes.";
      fixes = {
          "Usa DLSS/FSR en un modo más rápido.",
          "Baja sombras, efectos volumétricos, oclusión ambiental y reflejos (lo que más cuesta en GPU)."};
    } else if (m.gpu_bound_pct && *m.gpu_bound_pct <= kCpuLimitPct) {
      cause = "El procesador / juego no prepara cuadros más rápido.";
      fixes = {
          "Bajar gráficos casi no ayudará: revisa RendererWorkerCount, XMP/EXPO y apps en segundo plano."};
    } else {
      cause = "CPU y GPU al límite a ratos.";
      fixes = {"Baja un poco los ajustes de GPU y revisa apps en segundo plano."};
    }
    push_finding(lists.findings, "yellow", kSmoothnessArea,
                 fmt::format("FPS por debajo de los {} Hz del monitor", hz_text(inputs)),
                 fmt::format("Promedio {} FPS: el monitor muestra cuadros repetidos y se pierde nitidez de "
                             "movimiento.",
                             fixed(*m.fps_avg, 0)),
                 {std::move(cause)}, std::move(fixes), false);
  } else if (m.fps_low1 && *m.fps_low1 >= hz) {
    lists.good.push_back(fmt::format("Incluso el 1% low ({} FPS) supera los {} Hz del monitor.",
                                     fixed(*m.fps_low1, 0), hz_text(inputs)));
  }
}

std::string lower_text(const base::Json* value) {
  const auto text = base::json_text(value);
  return text ? base::to_lower_utf8(*text) : std::string();
}

}  // namespace

GameFlags game_flags(const VerdictInputs& inputs) {
  GameFlags flags;
  const base::Json* reflex = inputs.rows.reflex;
  // A missing Reflex row counts as off.
  flags.reflex_on = reflex && !setting_off(reflex);
  flags.reflex_boost =
      reflex && base::to_lower_utf8(setting_text(*reflex)).find("boost") != std::string::npos;
  const std::string vendor = lower_text(base::json_member(inputs.context, "gpu_vendor"));
  // Either field is enough, so a card is recognized by its name when the vendor is missing.
  flags.nvidia_gpu = vendor == "nvidia" ||
                     lower_text(base::json_member(inputs.context, "gpu")).find("nvidia") != std::string::npos;
  flags.latency_advice = flags.nvidia_gpu ? "Activa NVIDIA Reflex en «Activado + Boost»."
                                          : "Activa AMD Anti-Lag 2 (o Reflex si tu GPU es NVIDIA).";
  flags.boost_advice_needed = flags.nvidia_gpu && !flags.reflex_boost;
  return flags;
}

std::vector<FpsCap> capture_fps_caps(const VerdictInputs& inputs, const GameFlags& flags) {
  std::vector<FpsCap> caps;
  // The recorder keeps the caps it found in the game and the drivers with the capture's context.
  const base::Json* found = base::json_object(base::json_member(inputs.context, "fps_caps"));
  const base::Json* game = base::json_member(found, "game");
  // The value recorded with the capture wins over the settings row, which is read only if the
  // former is absent or null.
  if (!game || game->is_null()) game = inputs.rows.fps_limit;
  if (game) {
    // Text that is not a number, zero and negative values all mean that the game sets no cap.
    if (const auto value = cap_number(*game); value && *value > 0) caps.push_back(valued(kGameCap, *value));
  }
  if (const base::Json* nvidia = base::json_member(found, "nvidia"); nvidia && base::json_truthy(*nvidia))
    caps.push_back(valued(kNvidiaCap, cap_number(*nvidia).value_or(0.0)));
  const base::Json* vsync = base::json_member(found, "nv_vsync");
  if (vsync && base::json_truthy(*vsync) && flags.reflex_on && inputs.max_hz) {
    const double hz = *inputs.max_hz;
    // The cap falls further below the refresh rate as that rises: 60 Hz gives 59, 144 Hz gives
    // 138.24, rounded to 138.2, and 240 Hz gives 224.
    double value = hz - hz * hz / 3600;
    if (std::isfinite(value)) value = ratings::round_to_decimals(value, 1);
    caps.push_back(valued(kReflexVsyncCap, value));
  }
  return caps;
}

LimiterOutcome limiter_rules(VerdictLists& lists, const VerdictInputs& inputs, const VerdictBasis& basis,
                             const GameFlags& flags) {
  const Measures m = measure(inputs, basis);
  LimiterOutcome out;
  out.gpu_bound_pct = m.gpu_bound_pct;
  out.gpu_fps = m.gpu_fps;
  out.fps_avg_valid = m.fps_avg.has_value();

  const std::vector<FpsCap> caps = capture_fps_caps(inputs, flags);
  bool judged = false;
  if (m.fps_avg && !caps.empty()) {
    // The lowest cap is the one that takes effect first. On a tie min_element returns the
    // earliest, so the order in capture_fps_caps decides: game, NVIDIA panel, then Reflex with
    // V-Sync.
    const FpsCap& cap = *std::min_element(caps.begin(), caps.end(),
                                          [](const FpsCap& a, const FpsCap& b) { return a.value < b.value; });
    // FPS near the cap are not enough: without processor slack the match may be chance, and the
    // limiter rules below judge the capture instead.
    const bool at_cap = kAtCapLow * cap.value <= m.fps_median && m.fps_median <= kAtCapHigh * cap.value &&
                        *m.fps_avg >= kAtCapAverage * cap.value && m.cpu_slack;
    if (at_cap) {
      out.cap_explained = true;
      at_cap_finding(lists, inputs, m, cap, out);
      // Left false in the branch for a cap that was not reached, so that the real limiter is still
      // looked for below.
      judged = true;
    } else if (m.fps_median <= kAtCapHigh * cap.value) {
      // Above the cap the frames plainly did not wait for it, so it is not said that they fell short.
      lists.good.push_back(
          fmt::format("Hay un límite de {} FPS ({}), pero los FPS no llegaron a él: lo que limita "
                      "es el hardware o el juego (ver abajo).",
                      fixed(cap.value, 0), cap.name));
    }
  }
  if (!judged && m.stable_cap) {
    lists.good.push_back(
        fmt::format("FPS estables en ~{}: hay un límite de FPS activo (bien para la latencia), "
                    "probablemente de otro programa (RTSS, NVIDIA App, V-Sync).",
                    opt_int_text(stat_number(inputs.stats, "fps_avg"))));
    // Set before refresh_rule runs, which would otherwise blame the hardware for a rate that this
    // cap explains.
    out.cap_explained = true;
  } else if (!judged && m.gpu_bound_pct) {
    limiter_finding(lists, m, flags);
  }
  refresh_rule(lists, inputs, m, out.cap_explained);
  return out;
}

}  // namespace vq::verdict
