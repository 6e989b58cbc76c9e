/*
 * Turns a capture's frame times into a bilingual stutter report in JSON. One pass over the frames
 * finds those far above their moving average, and neighbouring finds are merged into stutters that
 * each keep one peak frame. That peak is then compared with the frames before it to blame the
 * processor, the graphics card or the system, and matched by time with sensor samples and event
 * texts. Describing a stutter also adds to a shared tally, so the stutters must be described
 * before the shares, main side and summary sentences are built from it. Frame times are in
 * milliseconds, positions in the capture in seconds.
 */
#include "verdict/stutter_analysis.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "base/rounding.h"
#include "verdict/scan_text.h"

namespace vq::verdict {
namespace {

using base::Json;

// Applied to a moving average that already contains the frame under test, so the frame has to
// exceed its neighbours by more than this factor.
constexpr double kStutterFactor = 2.5;
// Equals 40 ms: a longer frame counts as slow time unless it already counted as a stutter frame.
constexpr double kLowFps = 25.0;
// Stutter frames this close to the previous one belong to the same stutter.
constexpr double kSameStutterS = 0.5;
// The frames before a stutter that give its baseline and its busy-time medians.
constexpr std::size_t kBaselineFrames = 120;
// Largest distance in seconds between a stutter and its nearest sensor sample for the readings to
// be used as reasons.
constexpr double kContextReachS = 1.5;
constexpr double kLiveCauseReachS = 1.5;
// Limits the detailed list, while the counts, shares and sentences still cover the stutters beyond
// it.
constexpr std::size_t kMostListed = 40;
// Keeps the excess above zero. With an excess of 0, half of it would be 0 too, and a busy time
// that had not risen at all would be enough to blame the card.
constexpr double kMinExcessMs = 0.1;
// Percent of capture time and stutters per minute. Reaching either one is enough for the level.
constexpr double kRedTimePct = 2, kRedPerMin = 6;
constexpr double kYellowTimePct = 0.5, kYellowPerMin = 1.5;
// With fewer stutters than this, one stutter with a context cause is worth a sentence.
constexpr std::size_t kFewStutters = 4;

// Lower edges of the second to fifth buckets, in ms. Four edges make five buckets, which is why
// the change arrays have five entries.
constexpr std::array<double, 4> kChangeBucketMs{2, 4, 8, 12};

// The values serve as indexes: cpu, gpu and system into the tally, the shares and the main-side
// texts, and all four into the names. Keep unknown last, because the three-entry arrays have no
// slot for it.
enum class Side { cpu, gpu, system, unknown };

constexpr std::array<std::string_view, 4> kSideNames{"cpu", "gpu", "system", "unknown"};

// One row per cause that a sensor reading can suggest. The texts are formatted at run time, so a
// placeholder that does not fit its argument is not caught by the compiler: the reason takes the
// reading, the sentence a count.
struct ContextCause {
  std::string_view word;
  // Pointer to the sample's field, which lets one loop test different readings.
  SampleReading reading;
  // Inclusive, in the unit of the reading: a value equal to it already counts as a cause.
  double threshold;
  Bilingual reason;
  Bilingual sentence;  // takes the number of stutters with this cause
};

// In the order the reasons are listed. Ties in the count go to the word that sorts last.
constexpr std::array kContextCauses{
    ContextCause{"disk",
                 &SensorSample::game_io,
                 40,
                 {"el juego leía del disco ({:.0f} MB/s: cargando texturas o una zona)",
                  "the game was reading from disk ({:.0f} MB/s: loading textures or a zone)"},
                 {"{} coincidieron con el juego leyendo del disco (cargando texturas o zonas).",
                  "{} of them happened while the game was reading from disk (loading textures or "
                  "zones)."}},
    ContextCause{"download",
                 &SensorSample::dl_mbs,
                 2,
                 {"el juego descargaba ({:.1f} MB/s, probablemente texturas bajo demanda)",
                  "the game was downloading ({:.1f} MB/s, probably on-demand textures)"},
                 {"{} coincidieron con el juego descargando (texturas bajo demanda): prueba apagar esa "
                  "opción.",
                  "{} of them happened while the game was downloading (on-demand textures): try turning "
                  "that option off."}},
    ContextCause{"vram",
                 &SensorSample::vram_pct,
                 92,
                 {"la VRAM iba llena ({:.0f} %)", "VRAM was full ({:.0f} %)"},
                 {"{} coincidieron con la VRAM llena.", "{} of them happened with full VRAM."}},
    ContextCause{"bg",
                 &SensorSample::bg_cpu,
                 15,
                 {"otros programas usaban el {:.0f} % del procesador",
                  "other programs were using {:.0f} % of the processor"},
                 {"{} coincidieron con otros programas usando el procesador.",
                  "{} of them happened while other programs were using the processor."}},
    ContextCause{"dpc",
                 &SensorSample::dpc_pct,
                 4,
                 {"pico alto de drivers/DPC ({:.1f} %: revisa drivers de audio, red o software RGB)",
                  "high driver/DPC latency spike ({:.1f} %: check audio, network or RGB drivers)"},
                 {"{} coincidieron con picos altos de drivers/DPC (revisa drivers de red, audio o software "
                  "RGB).",
                  "{} of them happened during high driver/DPC latency spikes (check network, audio or RGB "
                  "drivers)."}},
};

// The 2.5 is written into the text, so it has to change together with kStutterFactor.
constexpr Bilingual kNoStutters{
    "Sin tirones con el criterio de CapFrameX (ningún cuadro pasó de 2.5 veces el promedio de los "
    "cuadros de alrededor).",
    "No stutters by CapFrameX's criterion (no frame went over 2.5 times the average of the frames "
    "around it)."};

// The count is part of the text here, so this takes five arguments where the plural form takes six
// with the count first. The rest share one order: per minute, time percent, then the processor,
// card and system shares.
constexpr Bilingual kOverviewOne{
    "1 tirón ({:.1f} por minuto). Tiempo en tirones: {:.2f} % de la captura. Por lado: "
    "procesador/juego {:.0f} %, tarjeta gráfica {:.0f} %, fuera del juego (sistema) {:.0f} %.",
    "1 stutter ({:.1f} per minute). Time spent in stutters: {:.2f} % of the capture. By side: "
    "processor/game {:.0f} %, graphics card {:.0f} %, outside the game (system) {:.0f} %."};

constexpr Bilingual kOverview{
    "{} tirones ({:.1f} por minuto). Tiempo en tirones: {:.2f} % de la captura. Por lado: "
    "procesador/juego {:.0f} %, tarjeta gráfica {:.0f} %, fuera del juego (sistema) {:.0f} %.",
    "{} stutters ({:.1f} per minute). Time spent in stutters: {:.2f} % of the capture. By side: "
    "processor/game {:.0f} %, graphics card {:.0f} %, outside the game (system) {:.0f} %."};

// Indexed by Side; the unknown side has no explanation.
constexpr std::array<Bilingual, 3> kMainSideTexts{
    Bilingual{"La mayoría salió del procesador: en ese cuadro el juego tardó más en prepararlo (subió el "
              "CPU Busy). Causas típicas: compilación de sombreadores (después de una actualización del "
              "juego o del driver), carga de una zona o de texturas en el hilo del juego, otro programa "
              "que le quitó el procesador un instante, o el procesador bajando su reloj. Qué hacer: deja "
              "que termine la precarga de sombreadores en el menú, caché de sombreadores de NVIDIA en "
              "Ilimitado, juego en un SSD NVMe, cierra apps en segundo plano y revisa temperaturas.",
              "Most came from the processor: on that frame the game took longer to prepare it (CPU Busy "
              "went up). Typical causes: shader compilation (after a game or driver update), loading a "
              "zone or textures on the game thread, another program taking the processor for a moment, "
              "or the processor lowering its clock. What to do: let the shader preload finish in the "
              "menu, NVIDIA shader cache on Unlimited, game on an NVMe SSD, close background apps and "
              "check temperatures."},
    Bilingual{"La mayoría salió de la tarjeta gráfica: ese cuadro tardó más en dibujarse (subió el GPU "
              "Busy). Causas típicas: un efecto pesado de golpe (humo, explosiones, fuego), la VRAM "
              "llena (la tarjeta espera texturas de la RAM) o la tarjeta bajando su reloj por potencia o "
              "temperatura. Qué hacer: baja «Objetivo de uso de VRAM» y la calidad de texturas, sombras "
              "y efectos volumétricos, o usa un modo de DLSS más ligero.",
              "Most came from the graphics card: that frame took longer to draw (GPU Busy went up). "
              "Typical causes: a sudden heavy effect (smoke, explosions, fire), full VRAM (the card "
              "waits for textures from RAM) or the card lowering its clock for power or temperature. "
              "What to do: lower the VRAM usage target and texture, shadow and volumetric quality, or "
              "use a lighter DLSS mode."},
    Bilingual{"La mayoría salió de fuera del juego: en ese cuadro no subió ni el trabajo del procesador "
              "ni el de la tarjeta, el cuadro esperó. Causas típicas: un driver que acapara el "
              "procesador (red/Wi-Fi, audio, RGB, USB), el juego leyendo del disco o descargando "
              "texturas, Windows despertando tarde al juego o un tope de FPS/V-Sync mal puesto. Qué "
              "hacer: revisa con LatencyMon qué driver es, apaga «Streaming de texturas bajo demanda», "
              "cierra overlays y grabadores, y usa un solo tope de FPS (Reflex o el del juego).",
              "Most came from outside the game: on that frame neither the processor's nor the card's "
              "work went up, the frame waited. Typical causes: a driver hogging the processor "
              "(network/Wi-Fi, audio, RGB, USB), the game reading from disk or downloading textures, "
              "Windows waking the game late or a badly set FPS cap/V-Sync. What to do: check with "
              "LatencyMon which driver it is, turn off on-demand texture streaming, close overlays and "
              "recorders, and use a single FPS cap (Reflex or the game's)."},
};

// Both languages are searched whatever the report's language, so an event text written in the
// other one is still recognised.
constexpr std::array<std::string_view, 2> kLiveCauseMarks{"causa probable", "probable cause"};
constexpr std::string_view kLiveCauseSeparator = " \u00b7 ";
// An event's time when it has none: never near a stutter.
constexpr double kUntimedEventTime = -99;

// The moving-average window in frames: ten times the root of the mean frame time, at least 3.
std::size_t window_frames(double mean_ft) {
  // A frame is part of its own average, so a window of 2 could never flag one: with positive
  // times, x > 2.5 * (a + x) / 2 has no solution. With 3 equal neighbours' worth of room it can,
  // once x passes ten times the other two frames.
  constexpr std::size_t kMinWindow = 3;
  // A mean of 16.7 ms has a root of about 4.09, which gives 41 frames; a mean of 4 ms gives 20.
  const double root = base::round_half_away(std::sqrt(mean_ft) * 10);
  // The test also catches a NaN root from a negative mean, which must not be cast to an integer.
  // Both that and a zero mean end at the minimum window.
  const auto window = root > 0 ? static_cast<std::size_t>(root) : 0;
  return std::max(window, kMinWindow);
}

// The passes over the frames: averages, running time, stutter frames, slow time and changes.
struct FramePass {
  std::size_t window = 0;
  double mean = 0;
  // Same length as the frame times, so a frame index also finds its time.
  std::vector<double> elapsed_s;            // end of each frame since the start
  std::vector<std::size_t> stutter_frames;  // in index order
  // Sum of the whole duration of the stutter frames, not just the part above the average.
  double stutter_ms = 0;
  // Frames under kLowFps that were not stutter frames, so no frame is counted in both sums.
  double slow_ms = 0;
  double total_ms = 0;
  // Percent of consecutive frame pairs by the size of their change, from under 2 ms to 12 ms and
  // over.
  std::array<double, 5> change_pct{};
  // Root of the summed squared distances of the frames from their own moving average, over the
  // number of pairs. Slow drifts in frame rate weigh less here than in a deviation from the
  // overall mean.
  double average_deviation = 0;
};

// An edge belongs to the bucket above it: a change of 1.9 ms gives 0, 4 ms gives 2 and 15 ms gives
// 4, the last.
std::size_t change_bucket(double change) {
  std::size_t bucket = 0;
  while (bucket < kChangeBucketMs.size() && change >= kChangeBucketMs[bucket]) ++bucket;
  return bucket;
}

// The total comes first because the window depends on the mean, and the main loop cannot start
// without the window.
FramePass pass_frames(const std::vector<double>& ft) {
  FramePass pass;
  const std::size_t n = ft.size();
  for (double f : ft) pass.total_ms += f;
  pass.mean = n > 0 ? pass.total_ms / static_cast<double>(n) : 0;
  pass.window = window_frames(pass.mean);
  pass.elapsed_s.resize(n);

  std::array<std::size_t, 5> changes{};
  double sum = 0, elapsed = 0, squares = 0;
  for (std::size_t i = 0; i < n; ++i) {
    sum += ft[i];
    // Drops the frame that has just left the window, so the average costs the same for any window
    // size.
    if (i >= pass.window) sum -= ft[i - pass.window];
    // Until the window fills, the average covers the frames seen so far.
    const double average = sum / static_cast<double>(std::min(pass.window, i + 1));
    elapsed += ft[i] / 1000;
    pass.elapsed_s[i] = elapsed;

    // Frames before the first full window are never stutters, as their average rests on too few
    // values. With a window of 41 and the other 40 frames at 16.7 ms, a frame must pass about 43.4
    // ms, not 41.75, because it raises its own average.
    if (i >= pass.window && ft[i] > kStutterFactor * average) {
      pass.stutter_frames.push_back(i);
      pass.stutter_ms += ft[i];
    } else if (ft[i] > 0 && 1000 / ft[i] < kLowFps) {
      pass.slow_ms += ft[i];
    }
    if (i >= 1) ++changes[change_bucket(std::abs(ft[i] - ft[i - 1]))];
    squares += (ft[i] - average) * (ft[i] - average);
  }
  // The number of consecutive pairs, with at least 2 frames assumed. This avoids a division by
  // zero for one frame and the unsigned wraparound of 0 - 1 for none.
  const double pairs = static_cast<double>(std::max<std::size_t>(n, 2) - 1);
  for (std::size_t k = 0; k < changes.size(); ++k)
    pass.change_pct[k] = static_cast<double>(changes[k]) / pairs * 100;
  pass.average_deviation = std::sqrt(squares / pairs);
  return pass;
}

// Each stutter as the index of its longest frame (the earliest of equal ones).
std::vector<std::size_t> group_stutters(const FramePass& pass, const std::vector<double>& ft) {
  // Holds frame indexes, with the last entry standing for the stutter still being built. A longer
  // frame in the same stutter replaces that entry.
  std::vector<std::size_t> stutters;
  std::optional<double> previous;
  for (std::size_t b : pass.stutter_frames) {
    const double at = pass.elapsed_s[b];
    // A damaged capture with negative frame times can run backwards; the first stutter frame
    // always starts a stutter, so there is one to join.
    if (!previous || at - *previous > kSameStutterS)
      stutters.push_back(b);
    else if (ft[b] > ft[stutters.back()])
      stutters.back() = b;
    // Moves on with each stutter frame, not just with the first or the longest, so a chain can
    // outlast the limit: frames at 10.0, 10.4 and 10.8 s form one stutter although the ends are
    // 0.8 s apart.
    previous = at;
  }
  return stutters;
}

// An index past the end reads as a missing value, so a busy-time series may be shorter than the
// frame times.
std::optional<double> at(const std::vector<std::optional<double>>& series, std::size_t i) {
  return i < series.size() ? series[i] : std::nullopt;
}

// The events that name a live stutter cause, ordered by time, with the cause's sentence.
struct LiveCause {
  double t;
  // Position in the capture's event list. It breaks ties in time and later decides which of
  // several causes in reach is used.
  std::size_t order;
  std::string text;
};

std::vector<LiveCause> live_causes(const std::vector<CaptureEvent>& events) {
  std::vector<LiveCause> out;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const auto& text = events[i].text;
    if (!text) continue;
    const bool names_cause =
        std::any_of(kLiveCauseMarks.begin(), kLiveCauseMarks.end(),
                    [&](std::string_view m) { return text->find(m) != std::string::npos; });
    if (!names_cause) continue;
    // The last separator counts, so with several parts in the text only the final one is kept. The
    // mark was searched in the whole text and may lie in a part that is cut off here.
    const std::size_t separator = text->rfind(kLiveCauseSeparator);
    std::string cause =
        separator == std::string::npos ? *text : text->substr(separator + kLiveCauseSeparator.size());
    out.push_back({events[i].t.value_or(kUntimedEventTime), i, std::move(cause)});
  }
  // live_cause_near does a binary search on the time, which needs this order.
  std::sort(out.begin(), out.end(), [](const LiveCause& a, const LiveCause& b) {
    return a.t != b.t ? a.t < b.t : a.order < b.order;
  });
  return out;
}

// The earliest recorded live cause within reach of the moment.
const LiveCause* live_cause_near(const std::vector<LiveCause>& causes, double t) {
  // Skips to the first cause no earlier than 1.5 s before the moment; the loop then stops at the
  // first one more than 1.5 s after it.
  auto it = std::partition_point(causes.begin(), causes.end(),
                                 [&](const LiveCause& c) { return c.t < t - kLiveCauseReachS; });
  // Picks by position in the event list, not by distance. For a stutter at 10.0 s, a cause at 11.2
  // s recorded as event 3 wins over one at 9.8 s recorded as event 7. The result points into the
  // vector, so the vector must outlive it.
  const LiveCause* best = nullptr;
  for (; it != causes.end() && it->t <= t + kLiveCauseReachS; ++it)
    if (!best || it->order < best->order) best = &*it;
  return best;
}

struct SideJudgement {
  Side side = Side::unknown;
  // Rise of each busy time over its median, in ms. The zeros mean nothing while the side is
  // unknown, and the report then shows null.
  double dcpu = 0, dgpu = 0;
};

// Blames whichever busy time rose more, provided the rise explains at least half of the frame's
// excess. With an excess of 30 ms the bar is 15: rises of 18 for the card and 16 for the processor
// give gpu, while 5 and 4 give system. An equal rise goes to the card.
SideJudgement judge_side(const CaptureSeries& capture, std::size_t p, std::size_t lo, double excess) {
  SideJudgement out;
  const auto gb = at(capture.gb, p);
  const auto cb = at(capture.cb, p);
  // Both readings are needed, since one alone cannot show which side rose more or that neither
  // did. The same holds for the medians below.
  if (!gb || !cb) return out;
  // The range ends before p, so the stutter frame does not influence the level it is compared
  // with.
  const auto gpu_median = window_median(capture.gb, lo, p);
  const auto cpu_median = window_median(capture.cb, lo, p);
  if (!gpu_median || !cpu_median) return out;
  out.dgpu = *gb - *gpu_median;
  out.dcpu = *cb - *cpu_median;
  const double half = 0.5 * excess;
  if (out.dgpu >= out.dcpu && out.dgpu >= half)
    out.side = Side::gpu;
  else if (out.dcpu >= half)
    out.side = Side::cpu;
  else
    out.side = Side::system;
  return out;
}

// Filled by describe_stutter and read for the summary. A stutter adds to one side at most but can
// add to several causes, so the cause counts may sum to more than the number of stutters.
struct Tally {
  std::array<std::size_t, 3> sides{};  // cpu, gpu, system
  std::array<std::size_t, kContextCauses.size()> causes{};
};

// Lists the causes whose reading reached its threshold in the sample nearest to the moment, and
// counts them in the tally. An empty array means no sample was close enough or no reading was high
// enough.
Json stutter_reasons(const CaptureSeries& capture, double t, Tally& tally, bool english) {
  Json why = Json::array();
  const SensorSample* nearest = capture.nearest_sample(t);
  // Written as a negated comparison so that a NaN distance counts as out of reach. The threshold
  // test in the loop treats a NaN reading the same way.
  if (!nearest || !(std::abs(sample_time(*nearest) - t) <= kContextReachS)) return why;
  for (std::size_t k = 0; k < kContextCauses.size(); ++k) {
    const ContextCause& cause = kContextCauses[k];
    const auto& value = nearest->*cause.reading;
    if (!value || !(*value >= cause.threshold)) continue;
    why.push_back(fmt::format(fmt::runtime(cause.reason.in(english)), *value));
    ++tally.causes[k];
  }
  return why;
}

Json optional_rounded(bool present, double x, int decimals) {
  return present ? rounded_json(x, decimals) : Json(nullptr);
}

// Builds the report entry for the stutter whose longest frame is p. Besides returning it, this
// updates the tally, so call it exactly once per stutter.
Json describe_stutter(const CaptureSeries& capture, const FramePass& pass, const std::vector<LiveCause>& live,
                      std::size_t p, Tally& tally, bool english) {
  const auto& ft = capture.ft;
  // Near the start there are fewer frames to look back on: p = 50 uses frames 0 to 49, p = 300
  // uses 180 to 299.
  const std::size_t lo = p > kBaselineFrames ? p - kBaselineFrames : 0;
  std::vector<double> before(ft.begin() + static_cast<std::ptrdiff_t>(lo),
                             ft.begin() + static_cast<std::ptrdiff_t>(p));
  // A median hardly moves when a few earlier stutters fall in the range, where a mean would rise
  // and hide part of the excess. The capture's mean stands in when no frame comes before p.
  const double baseline = before.empty() ? pass.mean : upper_median(before);
  const double excess = std::max(ft[p] - baseline, kMinExcessMs);
  const SideJudgement side = judge_side(capture, p, lo, excess);
  const bool known = side.side != Side::unknown;
  // Unknown would index past the three counters, so such a stutter is left out of the sides.
  if (known) ++tally.sides[static_cast<std::size_t>(side.side)];

  // The end of the longest frame, used both for the sample lookup and for the live cause.
  const double t = pass.elapsed_s[p];
  Json why = stutter_reasons(capture, t, tally, english);
  const LiveCause* cause = live_cause_near(live, t);

  Json event = Json::object();
  event["t"] = rounded_json(t, 2);
  event["ft"] = rounded_json(ft[p], 1);
  event["base"] = rounded_json(baseline, 1);
  event["side"] = kSideNames[static_cast<std::size_t>(side.side)];
  event["dcpu"] = optional_rounded(known, side.dcpu, 1);
  event["dgpu"] = optional_rounded(known, side.dgpu, 1);
  event["why"] = std::move(why);
  event["live"] = cause ? Json(cause->text) : Json(nullptr);
  return event;
}

// The side with the largest share. Ties favour the card, then the processor: 50, 50 and 0 give
// gpu. Stutters without a known side do not take part, and if none has one the answer is unknown.
Side main_side(std::size_t stutters, const Tally& tally, const std::array<double, 3>& shares) {
  if (stutters == 0) return Side::unknown;
  if (tally.sides[0] + tally.sides[1] + tally.sides[2] == 0) return Side::unknown;
  const double cpu = shares[0], gpu = shares[1], system = shares[2];
  if (gpu >= cpu && gpu >= system) return Side::gpu;
  if (cpu >= system) return Side::cpu;
  return Side::system;
}

// Red is tested first, and the worse of the two measures decides: 0.3 % of the time at 6 stutters
// per minute is red, 1 % at 1 per minute is yellow.
std::string_view level_of(double time_pct, double per_min) {
  if (time_pct >= kRedTimePct || per_min >= kRedPerMin) return "red";
  if (per_min >= kYellowPerMin || time_pct >= kYellowTimePct) return "yellow";
  return "green";
}

// The most frequent context cause's sentence, when it is frequent enough to matter.
std::optional<std::string> context_sentence(const Tally& tally, std::size_t stutters, bool english) {
  std::optional<std::size_t> best;
  for (std::size_t k = 0; k < kContextCauses.size(); ++k) {
    if (tally.causes[k] == 0) continue;
    if (!best || tally.causes[k] > tally.causes[*best] ||
        (tally.causes[k] == tally.causes[*best] && kContextCauses[k].word > kContextCauses[*best].word))
      best = k;
  }
  if (!best) return std::nullopt;
  const std::size_t count = tally.causes[*best];
  // A single match among many stutters may be chance, so it is dropped: 1 of 3 gives a sentence, 1
  // of 4 does not, 2 of 4 does.
  if (count < 2 && stutters >= kFewStutters) return std::nullopt;
  return fmt::format(fmt::runtime(kContextCauses[*best].sentence.in(english)), count);
}

}  // namespace

// Covers from up to but not including to, cut to the length of the series. Missing readings are
// skipped rather than taken as zero, and a range without readings gives no value.
std::optional<double> window_median(const std::vector<std::optional<double>>& series, std::size_t from,
                                    std::size_t to) {
  std::vector<double> values;
  for (std::size_t i = from; i < std::min(to, series.size()); ++i)
    if (series[i]) values.push_back(*series[i]);
  if (values.empty()) return std::nullopt;
  return upper_median(values);
}

Json spike_cause_analysis(const CaptureSeries& capture, bool english) {
  const auto& ft = capture.ft;
  const FramePass pass = pass_frames(ft);
  const std::vector<std::size_t> stutters = group_stutters(pass, ft);
  const std::vector<LiveCause> live = live_causes(capture.events);

  Tally tally;
  Json list = Json::array();
  // Runs through the stutters past the list limit too, because describing them is what fills the
  // tally.
  for (std::size_t p : stutters) {
    Json event = describe_stutter(capture, pass, live, p, tally, english);
    if (list.size() < kMostListed) list.push_back(std::move(event));
  }

  const std::size_t k = stutters.size();
  const double minutes = pass.total_ms / 60000;
  const double per_min = minutes > 0 ? static_cast<double>(k) / minutes : 0;
  const std::size_t sided = tally.sides[0] + tally.sides[1] + tally.sides[2];
  // With no known side the counts are all 0, and dividing by 1 leaves the shares at 0. Otherwise
  // the shares refer to the stutters with a known side: 3 cpu and 1 gpu out of 6 stutters give 75
  // and 25.
  const double divisor = sided > 0 ? static_cast<double>(sided) : 1;
  std::array<double, 3> shares{};
  for (std::size_t i = 0; i < shares.size(); ++i)
    shares[i] = static_cast<double>(tally.sides[i]) / divisor * 100;
  // For a capture of 600,000 ms with 3,000 ms in stutter frames this is 0.5, which already reaches
  // yellow.
  const double time_pct = pass.stutter_ms / pass.total_ms * 100;
  const double low_time_pct = pass.slow_ms / pass.total_ms * 100;
  // Counts stutter frames before grouping, so one stutter made of three frames adds three here but
  // one to the events.
  const double count_pct =
      static_cast<double>(pass.stutter_frames.size()) / static_cast<double>(ft.size()) * 100;
  const Side main = main_side(k, tally, shares);

  Json explain = Json::array();
  if (k == 0) {
    explain.push_back(kNoStutters.in(english));
  } else {
    explain.push_back(k == 1 ? fmt::format(fmt::runtime(kOverviewOne.in(english)), per_min, time_pct,
                                           shares[0], shares[1], shares[2])
                             : fmt::format(fmt::runtime(kOverview.in(english)), k, per_min, time_pct,
                                           shares[0], shares[1], shares[2]));
    // The unknown side must be kept out, as the texts have three entries.
    if (main != Side::unknown) explain.push_back(kMainSideTexts[static_cast<std::size_t>(main)].in(english));
    if (auto sentence = context_sentence(tally, k, english)) explain.push_back(std::move(*sentence));
  }

  Json var = Json::array();
  for (double pct : pass.change_pct) var.push_back(rounded_json(pct, 2));

  Json out = Json::object();
  out["level"] = level_of(time_pct, per_min);
  out["factor"] = kStutterFactor;
  out["window"] = pass.window;
  out["low_fps"] = kLowFps;
  // The full number of stutters, which can be larger than the length of the list.
  out["events"] = k;
  out["per_min"] = rounded_json(per_min, 2);
  out["count_pct"] = rounded_json(count_pct, 2);
  out["time_pct"] = rounded_json(time_pct, 2);
  out["low_time_pct"] = rounded_json(low_time_pct, 2);
  out["var"] = std::move(var);
  out["astdev"] = rounded_json(pass.average_deviation, 2);
  // These can add up to less than the events, since stutters of unknown side are missing from
  // them.
  out["by"] = Json{{"cpu", tally.sides[0]}, {"gpu", tally.sides[1]}, {"system", tally.sides[2]}};
  out["shares"] = Json::array({whole_json(shares[0]), whole_json(shares[1]), whole_json(shares[2])});
  // Tells a capture without stutters, "none", from one whose stutters could not be assigned to a
  // side, "unknown".
  out["main"] = k == 0 ? "none" : kSideNames[static_cast<std::size_t>(main)];
  out["explain"] = std::move(explain);
  out["list"] = std::move(list);
  return out;
}

}  // namespace vq::verdict
