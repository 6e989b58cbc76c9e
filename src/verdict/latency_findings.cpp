/*
 * Judges how long frames and inputs take to reach the screen and adds the results to the verdict's
 * findings or to its list of good points. latency_rules settles the average frame time and
 * collects the measured input-lag samples, then passes them on. The input-lag part runs only when
 * there are samples: it gathers causes, derives a level from lag and causes, and writes either a
 * finding or a good line, plus a separate finding for peaks. The render-queue part runs regardless
 * and relies on the capture's own render latency.
 */
#include "verdict/latency_findings.h"

#include <fmt/format.h>

#include <algorithm>
#include <numeric>

#include "base/json_lookup.h"
#include "base/json_tree.h"
#include "base/unicode.h"
#include "verdict/finding.h"
#include "verdict/verdict_text.h"

namespace vq::verdict {
namespace {

constexpr std::string_view kLagArea = "Input lag";

// Expected lag is two frames plus a fixed 4 ms: at 10 ms per frame, 24 ms.
constexpr double kFramesOfExpectedLag = 2.0;
constexpr double kExpectedLagExtraMs = 4.0;
constexpr double kRedLagMs = 45.0;
constexpr double kYellowLagMs = 28.0;
constexpr double kSaturatedGpuBoundPct = 80;
constexpr double kCapBelowAverage = 0.95;
constexpr double kComposedShare = 0.2;
// The larger of the two peak limits applies. With an average of 10 ms the worst 1 % must exceed 35
// ms (10 + 25); with 30 ms it must exceed 66 ms (2.2 × 30).
constexpr double kPeakOverAverage = 2.2;
constexpr double kPeakAboveAverageMs = 25.0;
constexpr double kQueuedFrames = 2.5;
constexpr double kQueueExtraMs = 6.0;

// What the input-lag finding gathers: the causes the capture shows and what to do about them.
struct LagCauses {
  // Both lists grow together, so that each cause has its fix at the same index.
  std::vector<std::string> causes;
  std::vector<std::string> fixes;
  bool sure = false;  // a setting or the present modes explain the lag

  // One explaining cause is enough to make the finding sure; later causes that do not explain the
  // lag cannot undo it.
  void add(std::string cause, std::string fix, bool explains) {
    causes.push_back(std::move(cause));
    fixes.push_back(std::move(fix));
    sure = sure || explains;
  }
};

// The share of frames the Windows compositor presented, when the capture counted present modes.
std::optional<double> composed_share(const base::Json& capture) {
  const base::Json* modes = base::json_object(base::json_member(capture, "present_modes"));
  if (!modes) return std::nullopt;
  double total = 0;
  double composed = 0;
  for (const auto& [mode, count] : modes->items()) {
    const auto frames = base::json_double(&count);
    if (!frames) continue;
    total += *frames;
    const std::string name = base::to_lower_utf8(mode);
    // Mode names that contain both words, such as "Hardware Composed: Independent Flip", bypass
    // the compositor and must not count as composed.
    if (name.find("composed") != std::string::npos && name.find("independent") == std::string::npos)
      composed += *frames;
  }
  // With no counted frames the divisor becomes 1, so the share is 0 instead of a division by zero.
  return composed / (total == 0 ? 1.0 : total);
}

bool anti_lag_on(const base::Json* row) { return row && base::json_truthy(*row) && !setting_off(row); }

// When the capture has an Anti-Lag row, both techniques must be off for the cause to apply.
// Without that row a Reflex row is required, so a capture that knows neither setting is not blamed
// for it.
bool reflex_cause_applies(const VerdictInputs& inputs, const GameFlags& flags) {
  if (inputs.rows.anti_lag) return !flags.reflex_on && !anti_lag_on(inputs.rows.anti_lag);
  return inputs.rows.reflex && !flags.reflex_on;
}

// The order of the checks matters: the Reflex cause comes before the saturated-card cause, which
// looks at the fixes already listed.
LagCauses gather_causes(const VerdictInputs& inputs, const GameFlags& flags, const LimiterOutcome& limiter,
                        double il_avg, double expected_lag) {
  LagCauses lag;
  const SettingRows& rows = inputs.rows;
  if (rows.frame_generation && !setting_off(rows.frame_generation))
    lag.add(
        fmt::format("La generación de cuadros está activada ({}): retiene un cuadro real para inventar el "
                    "intermedio.",
                    setting_text(*rows.frame_generation)),
        "Apaga la generación de cuadros en partidas competitivas.", true);
  if (setting_on(rows.vsync))
    lag.add("V-Sync activado: el cuadro espera al refresco del monitor.",
            "Desactiva V-Sync; con G-SYNC/FreeSync usa un límite 3 FPS bajo tus Hz.", true);
  if (reflex_cause_applies(inputs, flags))
    lag.add("Reflex / Anti-Lag está apagado: se forma una cola de cuadros entre CPU y GPU.",
            flags.latency_advice, true);
  if (limiter.gpu_bound_pct && *limiter.gpu_bound_pct >= kSaturatedGpuBoundPct && il_avg > expected_lag &&
      !flags.reflex_boost) {
    // If the Reflex cause has already given this advice, a frame cap is suggested instead of
    // repeating it: at an average of 200 FPS, a cap of about 190.
    const bool advised =
        std::find(lag.fixes.begin(), lag.fixes.end(), flags.latency_advice) != lag.fixes.end();
    const auto fps_avg = stat_nonzero(inputs.stats, "fps_avg");
    lag.add("La GPU va al 99 %: los cuadros hacen fila antes de dibujarse.",
            advised
                ? fmt::format("O limita los FPS a ~{} para que la GPU no se sature.",
                              fps_avg ? fixed(kCapBelowAverage * *fps_avg, 0) : std::string(kMissingNumber))
                : flags.latency_advice,
            false);
  }
  if (const auto share = composed_share(inputs.capture); share && *share > kComposedShare)
    lag.add(fmt::format("El {} % de los cuadros pasó por el compositor de Windows (modo «Composed»): suma un "
                        "cuadro de retraso.",
                        fixed(100 * *share, 0)),
            "Usa pantalla completa exclusiva y cierra superposiciones que se dibujan encima del juego.",
            true);
  return lag;
}

// Starts with a space because it is appended to other sentences. Without both the device and the
// monitor figure it is empty, since a partial sum would pass for the full lag. Example: 2 + 20 + 5
// gives 27.0 ms.
std::string full_lag_text(const base::Json& context, double il_avg) {
  const base::Json* extra = base::json_member(context, "lag_extra");
  const auto device = base::json_double(base::json_member(extra, "device"));
  const auto display = base::json_double(base::json_member(extra, "display"));
  if (!device || !display) return {};
  return fmt::format(" Input lag completo ≈ {} ms (control {} + PC {} + monitor {}).",
                     fixed(*device + il_avg + *display, 1), fixed(*device, 1), fixed(il_avg, 1),
                     fixed(*display, 1));
}

// The fixed limits come first and hold at any frame rate. Below them, lag above the expected value
// turns yellow only if a cause is known: 26 ms against an expected 24 is yellow with a cause and
// green without.
std::string_view lag_level(double il_avg, double expected_lag, bool has_causes) {
  if (il_avg > kRedLagMs) return "red";
  if (il_avg > kYellowLagMs) return "yellow";
  if (has_causes && il_avg > expected_lag) return "yellow";
  return "green";
}

// Needs at least one sample, because the fallback average divides by their number; latency_rules
// checks this before the call.
void input_lag_rules(VerdictLists& lists, const VerdictInputs& inputs, const GameFlags& flags,
                     const LimiterOutcome& limiter, const std::vector<double>& il_values, double ft_avg) {
  const double il_avg = stat_nonzero(inputs.stats, "il_avg")
                            .value_or(std::accumulate(il_values.begin(), il_values.end(), 0.0) /
                                      static_cast<double>(il_values.size()));
  const std::optional<double> il_p99 = stat_nonzero(inputs.stats, "il_p99");
  const double expected_lag = kFramesOfExpectedLag * ft_avg + kExpectedLagExtraMs;
  const std::string full_lag = full_lag_text(inputs.context, il_avg);
  LagCauses lag = gather_causes(inputs, flags, limiter, il_avg, expected_lag);
  const std::string_view level = lag_level(il_avg, expected_lag, !lag.causes.empty());

  // A green level with a known cause still becomes a finding, so that a setting such as V-Sync is
  // reported even when the lag is low.
  if (level == "green" && lag.causes.empty()) {
    lists.good.push_back(fmt::format("PC Latency baja: {} ms en promedio.{}", fixed(il_avg, 1), full_lag));
  } else {
    std::string detail =
        fmt::format("Para {} FPS lo esperable es ~{} ms. ",
                    opt_int_text(stat_number(inputs.stats, "fps_avg")), fixed(expected_lag, 0));
    if (il_p99) detail += fmt::format("El 1 % peor llegó a {} ms.", fixed(*il_p99, 0));
    detail += full_lag;
    // Reached only with a yellow or red level from the fixed limits. The general cause is added
    // after the level was chosen, so it cannot influence it, and it leaves the finding unsure.
    if (lag.causes.empty()) {
      lag.causes.emplace_back("FPS bajos: cada cuadro tarda más en prepararse.");
      lag.fixes.emplace_back("Subir los FPS mínimos reduce el input lag directamente.");
    }
    push_finding(lists.findings, level, kLagArea,
                 fmt::format("PC Latency promedio de {} ms", fixed(il_avg, 1)), std::move(detail),
                 std::move(lag.causes), std::move(lag.fixes), lag.sure);
  }

  // Independent of the finding above, so a capture with a good average can still be reported for
  // its peaks. An average of 0 is excluded, as it gives no base to compare with.
  if (il_p99 && il_avg != 0 && *il_p99 > std::max(kPeakOverAverage * il_avg, il_avg + kPeakAboveAverageMs))
    push_finding(
        lists.findings, "yellow", kLagArea, "Picos de PC Latency",
        fmt::format("Normalmente {} ms, pero el 1 % peor llega a {} ms: se siente como respuesta tardía "
                    "en momentos puntuales.",
                    fixed(il_avg, 0), fixed(*il_p99, 0)),
        {"Suelen coincidir con los tirones de arriba (un cuadro retrasado retrasa tu entrada)."},
        {"Corrige los tirones; activa Reflex/Anti-Lag para que la cola no crezca."}, false);
}

void render_queue_rule(VerdictLists& lists, const VerdictInputs& inputs, const GameFlags& flags,
                       double ft_avg) {
  const auto latency = base::json_double(base::json_member(inputs.capture, "latency_avg"));
  // Without a latency or a frame time nothing is said, neither good nor bad; the frame time is
  // also the divisor below.
  if (!latency || *latency == 0 || ft_avg == 0) return;
  const double frames = *latency / ft_avg;
  if (*latency > kQueuedFrames * ft_avg + kQueueExtraMs) {
    push_finding(
        lists.findings, "yellow", "Render", fmt::format("Retraso de render alto ({} ms)", fixed(*latency, 1)),
        fmt::format("Desde que el juego empieza un cuadro hasta que sale a pantalla pasan {} ms, más de {} "
                    "cuadros: hay cuadros esperando en fila.",
                    fixed(*latency, 1), fixed(frames, 1)),
        {"Cola de cuadros por GPU saturada o sincronización vertical."},
        {flags.latency_advice, "Desactiva V-Sync y la generación de cuadros.",
         "Un límite de FPS ligeramente bajo lo que da tu GPU vacía la fila."},
        false);
  } else {
    lists.good.push_back(
        fmt::format("Retraso de render normal ({} ms ≈ {} cuadros).", fixed(*latency, 1), fixed(frames, 1)));
  }
}

}  // namespace

void latency_rules(VerdictLists& lists, const VerdictInputs& inputs, const VerdictBasis& basis,
                   const GameFlags& flags, const LimiterOutcome& limiter) {
  // The median frame time stands in when the statistics give no average, so both rules work from
  // the same value.
  const double ft_avg = stat_nonzero(inputs.stats, "ft_avg").value_or(basis.ft_median);
  std::vector<double> il_values;
  // Frames without a reading are dropped instead of counting as 0, which would pull the fallback
  // average down.
  for (const auto& value : inputs.series.il)
    if (value) il_values.push_back(*value);
  if (!il_values.empty()) input_lag_rules(lists, inputs, flags, limiter, il_values, ft_avg);
  render_queue_rule(lists, inputs, flags, ft_avg);
}

}  // namespace vq::verdict
