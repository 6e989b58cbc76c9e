/*
 * Turns the spikes of a whole capture into findings with a level, Spanish texts, causes and fixes.
 * stutter_rules drives the work: it sorts each spike by origin, counts which sensor limits were
 * passed near the spikes, and then appends the main finding, followed where they apply by findings
 * on rhythm, warm-up and dominant origin. The spikes are frame indices used both in the basis (end
 * times) and in the series (frame and busy times), so the two must describe the same capture.
 * Loading pauses are reported by a separate rule that needs only their count.
 */
#include "verdict/stutter_findings.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "base/rounding.h"
#include "verdict/finding.h"
#include "verdict/verdict_text.h"

namespace vq::verdict {
namespace {

constexpr std::string_view kArea = "Tirones";

// Higher than the 0.7 used by stutter_side, so a frame whose card was busy for 72 % of it is a gpu
// stutter there but not here.
constexpr double kBusyShareOfFrame = 0.75;  // a side busy this share of the frame caused it
constexpr double kSampleMatchWindowS = 1.5;
// The limits for VRAM, RAM, processor use and processor heat are also written out in the Spanish
// cause texts (94 %, 90 %, 95–100 %, 95 °C), so a change here needs the same change there.
constexpr double kVramFullShare = 0.94;
constexpr double kRamFullPct = 90;
constexpr double kCpuBusyPct = 95;
constexpr double kGpuClockDropShare = 0.8;
constexpr double kCpuHotC = 95;

// Five spikes have four gaps between them, exactly kMinRhythmGaps. With only five spikes, one gap
// too short to count is enough to rule out a rhythm.
constexpr std::size_t kMinSpikesForRhythm = 5;
constexpr double kMinRhythmGapS = 0.3;  // closer spikes are one stutter, not a beat
constexpr std::size_t kMinRhythmGaps = 4;
constexpr double kMinPeriodS = 0.8;
// A share of the beat, not of the gap: the tolerance stays the same for a gap of one beat and a
// gap of three.
constexpr double kGapFitShare = 0.12;
constexpr double kFittingGapShare = 0.7;

// The warm-up window is this share of the capture, capped at kWarmUpMaxS. At the minimum duration
// of 40 s it is 10 s, and from 80 s on it stays at 20 s.
constexpr double kWarmUpShare = 0.25;
constexpr double kWarmUpMaxS = 20;
constexpr double kWarmUpMinDurationS = 40;
constexpr std::size_t kWarmUpMinSpikes = 3;

// The largest of three origins always holds at least a third of the spikes, so this limit filters
// out only nearly even splits.
constexpr double kDominantShare = 0.4;
constexpr double kSensorCauseShare = 0.3;  // of a side's spikes, for a sensor to explain them

constexpr double kSensorsPeriodS = 2.0;  // the hardware monitor is read every 2 s
constexpr double kSensorsPeriodToleranceS = 0.25;

// Matched as an exact, case-sensitive part of the event text, so it must stay identical to the
// wording the events carry.
constexpr std::string_view kGpuLimitingEvent = "GPU limitando";

// A frame past the end of the series or without a value counts as not busy.
bool busy_for(const std::vector<std::optional<double>>& series, std::size_t frame, double frame_ms) {
  return frame < series.size() && series[frame] && *series[frame] >= kBusyShareOfFrame * frame_ms;
}

// A median of zero is treated as no median, in line with count_hits, which ignores clock readings
// of zero. Without a median no clock drop is counted.
std::optional<double> median_gpu_clock(const CaptureSeries& series) {
  const std::optional<double> median = median_of(sample_numbers(series.samples, &SensorSample::gpu_clock));
  if (!median || *median == 0) return std::nullopt;
  return median;
}

bool at_least(const std::optional<double>& reading, double floor) { return reading && *reading >= floor; }

// One sample can raise several counters. Zero VRAM use or a zero clock is taken as no reading.
// With 12 GB in total, VRAM counts as full from 11.28 GB; with a median clock of 2500, a drop is
// anything below 2000.
void count_hits(const SensorSample& sample, std::optional<double> vram_total_gb,
                std::optional<double> gpu_clock_median, SpikeSensorHits& hits) {
  if (vram_total_gb && sample.vram_gb && *sample.vram_gb != 0 &&
      *sample.vram_gb >= kVramFullShare * *vram_total_gb)
    ++hits.vram_full;
  if (at_least(sample.ram_pct, kRamFullPct)) ++hits.ram_full;
  if (at_least(sample.cpu_util, kCpuBusyPct)) ++hits.cpu_busy;
  if (gpu_clock_median && sample.gpu_clock && *sample.gpu_clock != 0 &&
      *sample.gpu_clock < kGpuClockDropShare * *gpu_clock_median)
    ++hits.gpu_clock_drop;
  if (at_least(sample.cpu_temp, kCpuHotC)) ++hits.cpu_hot;
}

// Keeps the order of basis.spikes. spike_period takes differences of neighbours, so the spikes
// have to be in ascending order.
std::vector<double> spike_end_times(const VerdictBasis& basis) {
  std::vector<double> times;
  times.reserve(basis.spikes.size());
  for (const std::size_t frame : basis.spikes) times.push_back(basis.end_times[frame]);
  return times;
}

double longest_spike_ms(const VerdictBasis& basis, const CaptureSeries& series) {
  double longest = 0;
  for (const std::size_t frame : basis.spikes) longest = std::max(longest, series.ft[frame]);
  return longest;
}

std::size_t count_early(const std::vector<double>& spike_times, double duration_s) {
  // A 60 s capture gives min(15, 20) = 15 s, and a ten-minute one gives 20 s.
  const double limit = std::min(kWarmUpShare * duration_s, kWarmUpMaxS);
  return static_cast<std::size_t>(
      std::count_if(spike_times.begin(), spike_times.end(), [&](double t) { return t <= limit; }));
}

// Looks at the events of the whole capture, with no regard to how close they are to a spike.
bool any_event_says(const CaptureSeries& series, std::string_view words) {
  return std::any_of(series.events.begin(), series.events.end(), [&](const CaptureEvent& event) {
    return event.text && event.text->find(words) != std::string::npos;
  });
}

// Origins with a count of zero are left out: 3, 0 and 1 give "3 de GPU, 1 de espera". The list
// cannot be empty in main_finding, because each spike has an origin and that finding is made only
// when there are spikes.
std::string origin_list(const SpikeOrigins& origins) {
  const std::array<std::pair<std::size_t, std::string_view>, 3> labels{
      {{origins.gpu, "de GPU"}, {origins.cpu, "de CPU"}, {origins.wait, "de espera"}}};
  std::string out;
  for (const auto& [count, label] : labels) {
    if (count == 0) continue;
    if (!out.empty()) out += ", ";
    out += fmt::format("{} {}", count, label);
  }
  return out;
}

std::string_view main_level(const VerdictBasis& basis, double max_spike_ms) {
  // Any one of the three conditions gives red. A long frame alone is not enough: a worst spike of
  // 80 ms at 1 per minute, with 1 % stutter time, stays yellow because the third condition also
  // asks for 2 per minute.
  if (basis.stutter_time_pct > 3.0 || basis.spikes_per_min >= 6.0 ||
      (max_spike_ms >= 60.0 && basis.spikes_per_min >= 2.0))
    return "red";
  if (basis.spikes_per_min >= 0.5) return "yellow";
  return "green";
}

// Gives numbers only and leaves the causes and fixes empty; the more specific findings after it
// supply them.
void main_finding(VerdictLists& lists, const VerdictBasis& basis, const SpikeOrigins& origins,
                  double max_spike_ms) {
  push_finding(
      lists.findings, main_level(basis, max_spike_ms), kArea,
      basis.spikes.size() == 1
          ? fmt::format("1 tirón notorio ({} por minuto)", fixed(basis.spikes_per_min, 1))
          : fmt::format("{} tirones notorios ({} por minuto)", basis.spikes.size(),
                        fixed(basis.spikes_per_min, 1)),
      fmt::format("Cuadros de {} ms o más (lo normal fue {} ms); el peor duró {} ms. Por origen: {}.",
                  fixed(basis.spike_threshold_ms, 0), fixed(basis.ft_median, 1), fixed(max_spike_ms, 0),
                  origin_list(origins)),
      {}, {}, true);
}

void periodic_finding(VerdictLists& lists, const VerdictBasis& basis, double period_s) {
  std::vector<std::string> causes{
      "Un programa en segundo plano que consulta el hardware a intervalos fijos (software de RGB, del "
      "mouse/teclado, monitores de sensores, actualizadores)."};
  std::vector<std::string> fixes{
      "Cierra uno por uno esos programas y repite la captura para ver cuál desaparece el patrón.",
      "Si usas Ethernet, desactiva el adaptador Wi-Fi: los escaneos periódicos de redes causan tirones."};
  // A beat strictly between 1.75 and 2.25 s matches the sensor reading. Its cause and fix go to
  // the front of both lists, ahead of the general ones.
  if (std::abs(period_s - kSensorsPeriodS) < kSensorsPeriodToleranceS) {
    causes.insert(causes.begin(),
                  "Coincide con la lectura de sensores de LibreHardwareMonitor (cada 2 s); en algunas placas "
                  "esa lectura bloquea el sistema un instante.");
    fixes.insert(fixes.begin(),
                 "Cierra LibreHardwareMonitor (o pon \"auto_start_lhm\": false en config.json) y vuelve a "
                 "capturar.");
  }
  push_finding(lists.findings, basis.spikes_per_min >= 2.0 ? "red" : "yellow", kArea,
               fmt::format("Los tirones se repiten cada {} s", fixed(period_s, 1)),
               "Un patrón tan regular casi nunca es del juego: apunta a algo externo que se ejecuta con un "
               "temporizador.",
               std::move(causes), std::move(fixes), true);
}

void warm_up_finding(VerdictLists& lists, const VerdictInputs& inputs, const VerdictBasis& basis,
                     std::size_t early_spikes) {
  std::vector<std::string> fixes{
      "Después de cargar un mapa o actualizar el driver, juega 1–2 minutos antes de capturar: los primeros "
      "tirones son de compilación de shaders."};
  // The advice appears only when the setting is known and off. An unknown setting adds nothing.
  if (inputs.rows.shader_preload && !setting_on(inputs.rows.shader_preload))
    fixes.emplace_back("Activa «Precarga de sombreadores» en los ajustes del juego.");
  push_finding(lists.findings, "yellow", kArea, "La mayoría de los tirones fueron al inicio",
               fmt::format("{} de {} ocurrieron en los primeros segundos de la captura.", early_spikes,
                           basis.spikes.size()),
               {"Compilación de shaders y carga de texturas justo después de entrar a la partida."},
               std::move(fixes), false);
}

enum class Origin { gpu, cpu, wait };

// Ties go to a measured side: wait must exceed both others, and cpu must exceed gpu. Counts of 2,
// 2 and 2 give gpu; 0 gpu, 3 cpu and 3 wait give cpu.
Origin dominant_origin(const SpikeOrigins& origins) {
  if (origins.wait > origins.gpu && origins.wait > origins.cpu) return Origin::wait;
  return origins.cpu > origins.gpu ? Origin::cpu : Origin::gpu;
}

// The wording for a single spike is correct because this finding is made only when wait is
// dominant, so that one spike must be a wait. The gpu and cpu findings rely on the same reasoning.
void wait_finding(VerdictLists& lists, const VerdictInputs& inputs, const VerdictBasis& basis,
                  const SpikeOrigins& origins) {
  std::vector<std::string> fixes{
      "Actualiza el driver de chipset y el de la tarjeta gráfica (instalación limpia).",
      "Desactiva superposiciones (Discord, Xbox Game Bar, Steam, GeForce/AMD overlay) y prueba de nuevo.",
      "Usa LatencyMon para buscar drivers con latencia DPC alta (red, audio, USB)."};
  if (setting_on(inputs.rows.vsync)) fixes.emplace_back("Desactiva V-Sync en el juego.");
  push_finding(
      lists.findings, "yellow", kArea, "Tirones sin carga de CPU ni GPU (esperas)",
      basis.spikes.size() == 1
          ? std::string("El único tirón ocurrió sin que CPU ni GPU estuvieran ocupados: el cuadro esperó "
                        "a algo externo.")
          : fmt::format("{} de {} tirones ocurrieron sin que CPU ni GPU estuvieran ocupados: el cuadro "
                        "esperó a algo externo.",
                        origins.wait, basis.spikes.size()),
      {"Interrupciones de drivers (DPC) o de Windows, sincronización con la pantalla, o un programa "
       "que bloquea el sistema un instante."},
      std::move(fixes), false);
}

// The floor of 1 means that zero hits can never explain a side. Two spikes need one hit (0.6 is
// raised to 1) and ten spikes need three.
double cause_threshold(std::size_t side_spikes) {
  return std::max(kSensorCauseShare * static_cast<double>(side_spikes), 1.0);
}

// Stays unsure until a sensor or an event backs a cause. That decides the level (red or yellow)
// and whether the general "heavy scene" cause is used in place of a measured one.
void gpu_finding(VerdictLists& lists, const VerdictInputs& inputs, const VerdictBasis& basis,
                 const SpikeOrigins& origins, const SpikeSensorHits& hits) {
  const double threshold = cause_threshold(origins.gpu);
  std::vector<std::string> causes;
  std::vector<std::string> fixes;
  bool sure = false;
  // Hits for full VRAM are counted only when the total is known, so the text below has a real size
  // to print.
  if (static_cast<double>(hits.vram_full) >= threshold) {
    causes.push_back(
        fmt::format("VRAM llena (≥ 94 % de {} GB) justo cuando ocurrieron los tirones: el juego "
                    "tiene que mover texturas desde la RAM.",
                    fixed_or_dash(inputs.vram_total_gb, 0)));
    fixes.insert(fixes.end(),
                 {"Baja «Calidad de texturas» un nivel.", "Pon «Objetivo de uso de VRAM» entre 0.70 y 0.80.",
                  "Cierra programas que usan la GPU (navegador con aceleración, Discord, OBS) "
                  "mientras juegas."});
    sure = true;
  }
  // Either is enough: a limiting event anywhere in the capture sets this cause even if no spike
  // had a dropped clock next to it.
  if (static_cast<double>(hits.gpu_clock_drop) >= threshold ||
      any_event_says(inputs.series, kGpuLimitingEvent)) {
    causes.emplace_back("La GPU bajó su reloj durante los tirones (límite de potencia o de temperatura).");
    fixes.insert(fixes.end(), {"Revisa la temperatura y el flujo de aire de la tarjeta; limpia el polvo.",
                               "En el panel de NVIDIA/AMD pon el modo de energía en «Máximo rendimiento»."});
    sure = true;
  }
  if (!sure) {
    causes.emplace_back(
        "Escenas puntuales muy pesadas para la GPU (humo, explosiones, efectos volumétricos).");
    fixes.insert(fixes.end(), {"Baja partículas, efectos volumétricos y sombras.",
                               "Usa un modo de DLSS/FSR más rápido para tener margen."});
  }
  push_finding(lists.findings, sure ? "red" : "yellow", kArea, "Tirones originados en la tarjeta gráfica",
               basis.spikes.size() == 1
                   ? std::string("El único tirón fue un cuadro en el que la GPU tardó más de lo normal.")
                   : fmt::format("{} de {} tirones fueron cuadros en los que la GPU tardó más de lo normal.",
                                 origins.gpu, basis.spikes.size()),
               std::move(causes), std::move(fixes), sure);
}

// Processor load has to be seen at a share of the spikes, while heat and full RAM count from a
// single hit. Measured causes add up, so one finding can carry several.
void cpu_finding(VerdictLists& lists, const VerdictInputs& inputs, const VerdictBasis& basis,
                 const SpikeOrigins& origins, const SpikeSensorHits& hits) {
  std::vector<std::string> causes;
  std::vector<std::string> fixes;
  bool sure = false;
  if (static_cast<double>(hits.cpu_busy) >= cause_threshold(origins.cpu)) {
    causes.emplace_back("El procesador estaba al 95–100 % justo en los tirones: no le queda margen.");
    fixes.insert(
        fixes.end(),
        {"Revisa el valor sugerido de RendererWorkerCount en «Hilos de render», en Optimizar → Optimizar PC.",
         "Cierra programas pesados en segundo plano (navegador, grabación, antivirus "
         "escaneando)."});
    sure = true;
  }
  if (hits.cpu_hot > 0) {
    causes.emplace_back("El procesador llegó a 95 °C o más durante los tirones (baja su velocidad).");
    fixes.emplace_back("Mejora el enfriamiento del CPU o revisa la pasta térmica.");
    sure = true;
  }
  if (hits.ram_full > 0) {
    causes.emplace_back("La RAM del sistema estaba al 90 % o más: Windows mueve memoria al disco.");
    fixes.emplace_back("Cierra programas o aumenta la RAM.");
    sure = true;
  }
  // Adds its cause without setting sure, because a setting being on does not show that it acted
  // during the spikes. The finding can therefore stay yellow and still list the general cause
  // below.
  if (setting_on(inputs.rows.texture_streaming)) {
    causes.emplace_back(
        "El streaming de texturas bajo demanda está activado: descarga texturas en plena "
        "partida.");
    fixes.emplace_back("Desactiva «Streaming de texturas bajo demanda».");
  }
  if (!sure) {
    causes.emplace_back(
        "Compilación de shaders o carga de datos del mapa (el juego trabaja de más un instante).");
    fixes.insert(fixes.end(), {"Activa la precarga de sombreadores y deja que termine antes de jugar.",
                               "Instala el juego en un SSD NVMe."});
  }
  push_finding(
      lists.findings, sure ? "red" : "yellow", kArea, "Tirones originados en el procesador / juego",
      basis.spikes.size() == 1
          ? std::string("El único tirón fue un cuadro en el que el CPU tardó en preparar el cuadro.")
          : fmt::format("{} de {} tirones fueron cuadros en los que el CPU tardó en preparar el cuadro.",
                        origins.cpu, basis.spikes.size()),
      std::move(causes), std::move(fixes), sure);
}

void origin_finding(VerdictLists& lists, const VerdictInputs& inputs, const VerdictBasis& basis,
                    const SpikeOrigins& origins, const SpikeSensorHits& hits) {
  const Origin origin = dominant_origin(origins);
  const std::size_t count = origin == Origin::wait  ? origins.wait
                            : origin == Origin::cpu ? origins.cpu
                                                    : origins.gpu;
  // The division relies on stutter_rules having returned already when there are no spikes. Two of
  // five spikes (0.4) are enough for a finding; two of six (0.33) are not.
  if (static_cast<double>(count) / static_cast<double>(basis.spikes.size()) < kDominantShare) return;
  switch (origin) {
    case Origin::wait:
      return wait_finding(lists, inputs, basis, origins);
    case Origin::gpu:
      return gpu_finding(lists, inputs, basis, origins, hits);
    case Origin::cpu:
      return cpu_finding(lists, inputs, basis, origins, hits);
  }
}

}  // namespace

// Each spike gets exactly one origin, so the three counts add up to the number of spikes. The card
// is tested first and takes frames where both sides were busy: for a 40 ms frame, 30 ms on the
// card is enough. Whatever neither side claims, including frames without busy times, goes to wait.
SpikeOrigins spike_origins(const VerdictBasis& basis, const CaptureSeries& series) {
  SpikeOrigins origins;
  for (const std::size_t frame : basis.spikes) {
    const double frame_ms = series.ft[frame];
    if (busy_for(series.gb, frame, frame_ms))
      ++origins.gpu;
    else if (busy_for(series.cb, frame, frame_ms))
      ++origins.cpu;
    else
      ++origins.wait;
  }
  return origins;
}

SpikeSensorHits spike_sensor_hits(const VerdictBasis& basis, const CaptureSeries& series,
                                  std::optional<double> vram_total_gb) {
  SpikeSensorHits hits;
  if (series.samples.empty()) return hits;
  // The median of the whole capture is the reference for every spike, so it is worked out once
  // before the loop.
  const std::optional<double> gpu_clock_median = median_gpu_clock(series);
  for (const std::size_t frame : basis.spikes) {
    const double ended = basis.end_times[frame];
    // Looked up by the frame's end time. Spikes close together can get the same sample, and each
    // of them then counts its readings.
    const SensorSample* sample = series.first_sample_from(ended);
    // A spike without a filled sample less than 1.5 s away adds nothing to the hits, though it
    // still counts among the spikes.
    if (!sample || !sample->filled || std::abs(sample->t.value_or(0.0) - ended) >= kSampleMatchWindowS)
      continue;
    count_hits(*sample, vram_total_gb, gpu_clock_median, hits);
  }
  return hits;
}

// Finds a steady beat even when some beats are missing. The median gap is the candidate, and
// enough of the gaps must lie near a whole multiple of it. Needs times in ascending order; no
// result means no rhythm was found.
std::optional<double> spike_period(const std::vector<double>& spike_times) {
  if (spike_times.size() < kMinSpikesForRhythm) return std::nullopt;
  std::vector<double> gaps;
  for (std::size_t i = 1; i < spike_times.size(); ++i) {
    const double gap = spike_times[i] - spike_times[i - 1];
    if (gap > kMinRhythmGapS) gaps.push_back(gap);
  }
  if (gaps.size() < kMinRhythmGaps) return std::nullopt;
  // The gap count was checked just above, so the median exists and can be dereferenced.
  const double beat = *median_of(gaps);
  if (beat < kMinPeriodS) return std::nullopt;
  const auto fits = std::count_if(gaps.begin(), gaps.end(), [&](double gap) {
    // With a beat of 2 s, a gap of 4.1 s is two beats and 0.1 s off, within the 0.24 s allowed; a
    // gap of 3 s is 1 s off and does not fit. The minimum of one beat matters for short gaps: at a
    // beat of 4 s, a gap of 0.4 s would round to zero beats and wrongly fit.
    const double beats = std::max(base::round_half_even(gap / beat), 1.0);
    return std::abs(gap - beats * beat) <= kGapFitShare * beat;
  });
  // With four gaps the limit is 2.8, so three of them must fit.
  if (static_cast<double>(fits) < kFittingGapShare * static_cast<double>(gaps.size())) return std::nullopt;
  return beat;
}

void stutter_rules(VerdictLists& lists, const VerdictInputs& inputs, const VerdictBasis& basis) {
  if (basis.spikes.empty()) {
    // A capture without spikes is praised only if little time was lost to stutter. From 1 % on,
    // nothing is added at all.
    if (basis.stutter_time_pct < 1.0)
      lists.good.emplace_back("Sin tirones notorios: el frametime se mantuvo estable.");
    return;
  }
  const CaptureSeries& series = inputs.series;
  // Origins and hits are gathered once, before any finding is written, because several findings
  // draw on them.
  const SpikeOrigins origins = spike_origins(basis, series);
  const SpikeSensorHits hits = spike_sensor_hits(basis, series, inputs.vram_total_gb);
  const std::vector<double> spike_times = spike_end_times(basis);
  const std::size_t early_spikes = count_early(spike_times, basis.duration_s);

  main_finding(lists, basis, origins, longest_spike_ms(basis, series));
  if (const std::optional<double> period = spike_period(spike_times)) periodic_finding(lists, basis, *period);
  const double spikes = static_cast<double>(basis.spikes.size());
  // At least half of the spikes, and never fewer than three, must be early: 5 spikes need 3 and 10
  // need 5. In a short capture the window covers too little time to tell, so the duration is
  // checked as well.
  if (static_cast<double>(early_spikes) >= std::max(0.5 * spikes, static_cast<double>(kWarmUpMinSpikes)) &&
      basis.duration_s >= kWarmUpMinDurationS)
    warm_up_finding(lists, inputs, basis, early_spikes);
  origin_finding(lists, inputs, basis, origins, hits);
}

// Adds a gray note so that long pauses are explained without raising the stutter level. The 0.7 s
// appears only in the text; the caller decides what counts as a pause.
void loading_pause_rule(VerdictLists& lists, std::size_t loading_pauses) {
  if (loading_pauses == 0) return;
  push_finding(lists.findings, "gray", kArea,
               loading_pauses == 1 ? std::string("1 pausa de carga de más de 0.7 s")
                                   : fmt::format("{} pausas de carga de más de 0.7 s", loading_pauses),
               "Normalmente son pantallas de carga, muerte/reaparición o cambios de menú; no cuentan como "
               "tirones.",
               {}, {}, false);
}

}  // namespace vq::verdict
