/*
 * Judges how evenly a capture's frames arrive, in two independent rules that append to the shared
 * VerdictLists. micro_spike_rule runs the spike detector, copies the fields it needs into
 * MicroSpikes, and builds the title, detail, causes and fixes from that copy. pacing_rule compares
 * the 1% low with the average and adds either a red finding, a good remark or nothing.
 */
#include "verdict/pacing_findings.h"

#include <fmt/format.h>

#include <array>
#include <string>

#include "base/json_lookup.h"
#include "frames/spike_detector.h"
#include "verdict/finding.h"
#include "verdict/verdict_text.h"

namespace vq::verdict {
namespace {

// A floor for every case: fewer spikes than this are ignored even when they seem to follow a
// rhythm.
constexpr std::size_t kMinMicroSpikes = 6;
// Asked only of spikes without a rhythm; rhythmic ones are reported at any rate.
constexpr double kManyMicroSpikesPer10s = 3.0;
constexpr double kTwoDecimalPeriodBelowS = 2.0;

// Below this ratio the rhythm is called uneven, and from the next constant on it can be called
// even. The range between the two is left without comment.
constexpr double kUnevenLowRatio = 0.5;
constexpr double kEvenLowRatio = 0.7;
constexpr double kEvenMaxSpikesPerMin = 1.0;
constexpr double kFarAboveLowRatio = 1.6;  // average over 1 % low beyond which a cap near the low helps
constexpr double kCapAboveLow = 1.1;

struct SideText {
  std::string_view side;
  std::string_view text;
};

// Sides as the detector names them. One that is not listed gets kUnknownSideText in the detail.
constexpr std::array kSideTexts{
    SideText{"gpu", "la tarjeta gráfica tardó más en dibujar esos cuadros"},
    SideText{"cpu", "el juego tardó más en preparar esos cuadros: algo le quitó el procesador un instante"},
    SideText{
        "wait",
        "el juego terminó a tiempo pero esperó de más: Windows lo atendió tarde (un driver o un programa "
        "ocupando el procesador)"},
    SideText{"mixed", "a veces la tarjeta gráfica y a veces el procesador"},
};
constexpr std::string_view kUnknownSideText = "sin datos suficientes de PresentMon para saber de qué lado";

// There is no entry for "mixed", so such spikes get no cause tied to a side.
constexpr std::array kSideCauses{
    SideText{
        "wait",
        "Un driver que ocupa el procesador demasiado tiempo (latencia DPC: red, audio, USB, chipset) o el "
        "temporizador de Windows: el juego queda listo pero lo atienden tarde."},
    SideText{"gpu",
             "Algo que usa la tarjeta gráfica a ratos: otra app con video o aceleración (navegador, Discord, "
             "Wallpaper Engine), una superposición que se redibuja, o el driver bajando su reloj."},
    SideText{"cpu", "Otro programa o un driver que le quita el procesador al juego un instante."},
};

// Returns a pointer into the table passed in, or null when no entry has that side; both callers
// handle the null.
template <std::size_t N>
const SideText* side_entry(const std::array<SideText, N>& table, std::string_view side) {
  for (const SideText& entry : table)
    if (entry.side == side) return &entry;
  return nullptr;
}

// What the finding reads of the detector's result.
struct MicroSpikes {
  std::uint64_t count = 0;
  double per_10s = 0;
  // Set only for spikes that repeat at a steady interval, in seconds. Its presence alone changes
  // the title, the level, the wording and the causes.
  std::optional<double> period;
  std::optional<double> ft_ms;
  std::optional<double> median_ms;
  std::string side;
};

// A missing count or rate reads as 0 and so falls under the reporting limits, while missing times
// stay empty and are shown through fixed_or_dash. A missing side becomes "unk", which neither
// table contains.
MicroSpikes read_micro(const base::Json& micro) {
  MicroSpikes out;
  out.count = base::json_uint(base::json_member(micro, "n")).value_or(0);
  out.per_10s = base::json_double(base::json_member(micro, "per_10s")).value_or(0);
  out.period = base::json_double(base::json_member(micro, "period"));
  out.ft_ms = base::json_double(base::json_member(micro, "ft_ms"));
  out.median_ms = base::json_double(base::json_member(micro, "med"));
  out.side = std::string(base::json_text(base::json_member(micro, "side")).value_or("unk"));
  return out;
}

std::string micro_title(const MicroSpikes& micro) {
  // Short periods need the second decimal to be told apart: 1.25 s is written with two decimals,
  // 3.4 s with one.
  if (micro.period)
    return fmt::format("Micro-picos que se repiten cada {} s",
                       fixed(*micro.period, *micro.period < kTwoDecimalPeriodBelowS ? 2 : 1));
  return fmt::format("{} micro-picos ({} cada 10 s)", micro.count, fixed(micro.per_10s, 1));
}

std::string micro_detail(const MicroSpikes& micro, const base::Json& vq_active) {
  const SideText* side = side_entry(kSideTexts, micro.side);
  std::string detail = fmt::format(
      "Cuadros de ~{} ms cuando lo normal es {} ms: son chicos (no cuentan como tirones), pero {}. Del lado: "
      "{}.",
      fixed_or_dash(micro.ft_ms, 1), fixed_or_dash(micro.median_ms, 1),
      micro.period ? "llegan con un ritmo fijo y se sienten como que el juego «no va parejo»" : "son muchos",
      side ? side->text : kUnknownSideText);
  // Only an explicit true adds the sentence; a missing flag says nothing about the overlay.
  if (base::json_bool(base::json_member(vq_active, "overlay")) == true)
    detail += " Mientras grababas, VQ Control tenía activo el overlay.";
  return detail;
}

// Can come back empty: spikes without a period whose side is "mixed" or unknown have no cause to
// name.
std::vector<std::string> micro_causes(const MicroSpikes& micro) {
  std::vector<std::string> causes;
  if (micro.period)
    causes.emplace_back(
        "Un programa o un driver que hace algo con un temporizador fijo (monitores de sensores, software de "
        "RGB o del mouse/teclado, el propio monitoreo de VQ Control, la red Wi-Fi buscando redes).");
  if (const SideText* cause = side_entry(kSideCauses, micro.side)) causes.emplace_back(cause->text);
  return causes;
}

// The first two steps apply to every case; the driver tool is added only for "wait", the side on
// which the table blames late service by Windows or a driver.
std::vector<std::string> micro_fixes(const MicroSpikes& micro) {
  std::vector<std::string> fixes{
      "En «En vivo» usa «Buscar la causa de los picos»: en un minuto y medio pausa por partes lo que mide VQ "
      "Control y te dice si alguna es la causa.",
      "Si no es VQ Control, cierra uno por uno los programas de monitoreo, RGB y periféricos que aparecen en "
      "«En vivo» y vuelve a grabar."};
  if (micro.side == "wait")
    fixes.emplace_back("Usa LatencyMon (gratis) con el juego abierto: te dice qué driver tarda más.");
  return fixes;
}

}  // namespace

// The detector's result is returned whether or not a finding is added. Five spikes add nothing;
// eight at 2 per 10 s add nothing without a period, but a yellow finding with one.
base::Json micro_spike_rule(VerdictLists& lists, const CaptureSeries& series, const base::Json& vq_active) {
  base::Json result = frames::detect_spikes(series.ft, series.gb, series.cb, series.cw);
  const MicroSpikes micro = read_micro(result);
  if (micro.count < kMinMicroSpikes || (!micro.period && micro.per_10s < kManyMicroSpikesPer10s))
    return result;
  // A rhythm makes the finding yellow, while spikes that are merely frequent stay gray. The last
  // argument follows the same distinction.
  push_finding(lists.findings, micro.period ? "yellow" : "gray", "Tirones", micro_title(micro),
               micro_detail(micro, vq_active), micro_causes(micro), micro_fixes(micro),
               micro.period.has_value());
  return result;
}

void pacing_rule(VerdictLists& lists, const VerdictBasis& basis, std::optional<double> fps_avg,
                 std::optional<double> fps_low1) {
  // Has to come before the two dereferences: they are not checked here, so fps_valid must imply
  // that both the average and the low are present.
  if (!basis.fps_valid) return;
  const double avg = *fps_avg;
  const double low = *fps_low1;
  if (basis.low_ratio < kUnevenLowRatio) {
    // With an average of 144 and a low of 60, 144 exceeds 1.6 × 60 = 96, so the advice is a cap
    // near 1.1 × 60 = 66 FPS.
    std::string steady_fix =
        avg > kFarAboveLowRatio * low
            ? fmt::format("Limitar los FPS cerca del 1% low (≈ {}) da un ritmo más parejo.",
                          fixed(kCapAboveLow * low, 0))
            : std::string("Usa un límite de FPS estable.");
    push_finding(
        lists.findings, "red", "Fluidez",
        fmt::format("1% low muy por debajo del promedio ({} %)", fixed(basis.low_ratio * 100, 0)),
        fmt::format("Promedio {} FPS pero el 1% más lento cae a {} FPS: se siente irregular aunque el "
                    "contador de FPS sea alto.",
                    fixed(avg, 0), fixed(low, 0)),
        {"Los tirones de arriba, o FPS sin límite que suben y bajan mucho."},
        {"Corrige primero la causa de los tirones.", std::move(steady_fix)}, false);
  } else if (basis.low_ratio >= kEvenLowRatio && basis.spikes_per_min < kEvenMaxSpikesPerMin) {
    // Both conditions are needed: a good ratio with one or more spikes per minute earns no praise,
    // and no finding from this rule either.
    lists.good.push_back(fmt::format("Ritmo de cuadros parejo: el 1% low es {} % del promedio.",
                                     fixed(basis.low_ratio * 100, 0)));
  }
}

}  // namespace vq::verdict
