/*
 * Decides whether the graphics card, the processor or a frame cap held back a capture, and
 * explains why in Spanish or English. Frames with both busy times are sorted into three counts,
 * the counts become percentages, and the percentages pick one class. That class selects which list
 * of causes is built from the sensor samples and the median times. With too few usable frames the
 * analysis stops early and returns only a reason. The message texts are format strings, so their
 * placeholders must stay in step with the arguments passed where they are used.
 */
#include "verdict/frame_bound.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "base/rounding.h"
#include "verdict/scan_text.h"

namespace vq::verdict {
namespace {

using base::Json;

// A frame is limited by the part whose busy time reached this share of the frame time.
constexpr double kLimitingShare = 0.9;
// Frames of this length or longer are hitches or pauses, not the pace of play.
constexpr double kLongestJudgedFrameMs = 250;
// Reached by the card or the processor, this share settles the class before a cap is even
// considered.
constexpr double kDominantPct = 60;
constexpr double kCapWaitPct = 50;
// A fraction from 0 to 1, unlike the percentages above it. Waiting frames alone do not prove a
// cap; the frame times must also be even.
constexpr double kCapSteadyShare = 0.6;
// How far a frame may lie from the median and still count as steady: at a 10 ms median, roughly
// 9.4 to 10.6 ms.
constexpr double kSteadyTolerance = 0.06;
constexpr double kFullVramShare = 0.9;
// The lowest clock is compared with this share of the capture's own average, so no rated clock is
// needed.
constexpr double kGpuClockDrop = 0.85;
constexpr double kCpuClockDrop = 0.88;
constexpr double kHotGpuC = 88;
constexpr double kHotCpuC = 85;
constexpr double kHeavyBackgroundPct = 8;
constexpr double kListedBackgroundPct = 3;
constexpr std::size_t kMostBackgroundNames = 3;
constexpr double kFullRamPct = 90;

// The values index kClasses, so both lists must keep the same order.
enum class Bound { gpu, cpu, cap, mixed_gpu, mixed_cpu };

struct BoundClass {
  std::string_view who;
  Bilingual title;
};

// One entry for each Bound value, in the enum's order; a swapped pair would label a capture with
// the wrong limit.
constexpr std::array kClasses{
    BoundClass{"gpu", {"Limita la tarjeta gráfica (GPU)", "The graphics card (GPU) is the limit"}},
    BoundClass{"cpu", {"Limita el procesador (CPU)", "The processor (CPU) is the limit"}},
    BoundClass{"cap", {"Limita un tope de FPS o V-Sync", "An FPS cap or V-Sync is the limit"}},
    BoundClass{"mixed_gpu", {"Mixto, más de la tarjeta gráfica", "Mixed, mostly the graphics card"}},
    BoundClass{"mixed_cpu", {"Mixto, más del procesador", "Mixed, mostly the processor"}},
};

constexpr Bilingual kNoBusyTimes{
    "Esta captura no trae GPU Busy / CPU Busy por cuadro (PresentMon no los dio): no se puede "
    "saber quién limita.",
    "This capture has no per-frame GPU Busy / CPU Busy (PresentMon didn't provide them): the "
    "bottleneck can't be determined."};

constexpr Bilingual kCapCause{
    "Ni la tarjeta ni el procesador van al máximo: los cuadros salen a un ritmo fijo. Casi siempre "
    "es un tope de FPS (del juego, del panel de NVIDIA o de Reflex), V-Sync o el límite de los Hz "
    "del monitor. Para saber cuánto da tu PC, graba una captura sin tope.",
    "Neither the card nor the processor is maxed: frames come out at a fixed pace. It's almost "
    "always an FPS cap (in-game, NVIDIA panel or Reflex), V-Sync or the monitor's Hz limit. To "
    "know what your PC can do, record a capture without a cap."};

constexpr Bilingual kGpuPace{
    "La tarjeta gráfica es la que marca el ritmo: cada cuadro tarda lo que ella tarda en "
    "dibujarlo. Lo que más le pesa es la resolución interna (resolución × modo de DLSS/FSR), las "
    "sombras, los efectos volumétricos, la oclusión ambiental y la calidad de partículas.",
    "The graphics card sets the pace: each frame takes as long as it takes to draw it. What weighs "
    "most is the internal resolution (resolution × DLSS/FSR mode), shadows, volumetric effects, "
    "ambient occlusion and particle quality."};

constexpr Bilingual kGpuVramFull{
    "Su memoria (VRAM) iba casi llena ({:.1f} de {:.0f} GB): con la VRAM llena la tarjeta espera "
    "texturas de la RAM. Baja la calidad de texturas o el objetivo de uso de VRAM.",
    "Its memory (VRAM) was almost full ({:.1f} of {:.0f} GB): with full VRAM the card waits for "
    "textures from system RAM. Lower texture quality or the VRAM usage target."};

constexpr Bilingual kGpuClockDropped{
    "Su reloj bajó de {:.0f} a {:.0f} MHz en algún momento: límite de potencia o de temperatura. "
    "Revisa el flujo de aire y que el límite de potencia esté de fábrica.",
    "Its clock dropped from {:.0f} to {:.0f} MHz at some point: power or temperature limit. Check "
    "airflow and that the power limit is at stock."};

constexpr Bilingual kGpuHot{"Llegó a {:.0f} °C: a esa temperatura baja su reloj.",
                            "It reached {:.0f} °C: when it's that hot it lowers its clock."};

constexpr Bilingual kCpuHeadroom{
    "Tu procesador solo necesitó {:.1f} ms por cuadro: por sí solo podría dar unos {:.0f} FPS. Hay "
    "margen del procesador; la mejora sale de aligerar la tarjeta (DLSS en un modo más ligero o "
    "bajar gráficos).",
    "Your processor only needed {:.1f} ms per frame: by itself it could give about {:.0f} FPS. "
    "There is processor headroom; the gain comes from lightening the card (DLSS in a lighter mode "
    "or lower graphics)."};

constexpr Bilingual kCpuPace{
    "El procesador es el que marca el ritmo: la tarjeta termina antes y espera a que el juego le "
    "mande el siguiente cuadro. En VQ esto depende de los hilos principal y de render del juego, "
    "de la velocidad y latencia de la RAM, del reloj del procesador y de lo que le quitan otros "
    "programas.",
    "The processor sets the pace: the card finishes first and waits for the game to send the next "
    "frame. In VQ this depends on the game's main and render threads, RAM speed and latency, the "
    "processor clock and what other programs take from it."};

constexpr Bilingual kGpuHeadroom{
    "Tu tarjeta solo necesitó {:.1f} ms por cuadro (podría dar unos {:.0f} FPS): subir gráficos o "
    "usar un modo de DLSS de más calidad casi no cuesta FPS, y bajarlos no da más.",
    "Your card only needed {:.1f} ms per frame (it could give about {:.0f} FPS): raising graphics "
    "or using a higher-quality DLSS mode costs almost no FPS, and lowering them doesn't give "
    "more."};

constexpr Bilingual kCpuClockDropped{
    "El reloj del procesador bajó de {:.0f} a {:.0f} MHz: temperatura, límite de potencia o plan "
    "de energía.",
    "The processor clock dropped from {:.0f} to {:.0f} MHz: temperature, power limit or power "
    "plan."};

constexpr Bilingual kCpuHot{"El procesador llegó a {:.0f} °C: a esa temperatura baja su velocidad.",
                            "The processor reached {:.0f} °C: at that temperature it lowers its speed."};

// The second placeholder takes the output of background_names, which brings its own leading space
// and brackets or is empty. That is why no space stands before it.
constexpr Bilingual kBackgroundLoad{
    "Otros programas usaron en promedio el {:.0f} % del procesador{}: ciérralos o activa «Frenar las apps "
    "en segundo plano mientras juegas» en Optimizar → Modo juego.",
    "Other programs used {:.0f} % of the processor on average{}: close them or turn on «Slow down "
    "background apps while you play» in Optimize → Game mode."};

constexpr Bilingual kRamFull{"La RAM llegó al {:.0f} %: Windows empieza a pasar memoria al disco.",
                             "RAM reached {:.0f} %: Windows starts moving memory to disk."};

constexpr Bilingual kGameLoad{
    "El juego usó en promedio el {:.0f} % de todo el procesador: en VQ uno o dos hilos (el "
    "principal y el de render) marcan el límite aunque el total se vea bajo.",
    "The game used {:.0f} % of the whole processor on average: in VQ one or two threads (main and "
    "render) set the limit even if the total looks low."};

constexpr Bilingual kCpuHelp{
    "Qué ayuda: XMP/EXPO activado en la BIOS, hilos de render del juego bien puestos (Optimizar), "
    "cerrar apps en segundo plano, plan de energía Equilibrado sin ahorro en turbo, PCI Express "
    "ni USB (compatible con Windows Thread Director) y, en procesadores X3D, que el juego quede en "
    "el CCD con caché 3D.",
    "What helps: XMP/EXPO on in the BIOS, the game's render threads set right (Optimize), closing "
    "background apps, the Balanced power plan without turbo, PCI Express or USB power saving "
    "(compatible with Windows Thread Director) and, on X3D processors, keeping the game on the "
    "3D-cache CCD."};

// Both languages take the same nine arguments in the same order: frame time, FPS, processor ms and
// percent, card ms and percent, then the three frame shares. A translation that needs another
// order would need numbered placeholders.
constexpr Bilingual kSummary{
    "Cada cuadro tardó {:.1f} ms ({:.0f} FPS). El procesador trabajó {:.1f} ms de ese tiempo "
    "({:.0f} %) y la tarjeta {:.1f} ms ({:.0f} %). Cuadros limitados por la GPU: {:.0f} %; por el "
    "CPU: {:.0f} %; por ninguno (esperando): {:.0f} %.",
    "Each frame took {:.1f} ms ({:.0f} FPS). The processor worked {:.1f} ms of it ({:.0f} %) and "
    "the card {:.1f} ms ({:.0f} %). Frames limited by the GPU: {:.0f} %; by the CPU: {:.0f} %; "
    "neither (waiting): {:.0f} %."};

// The frames that carry both busy times, with how many of them each part limited.
struct JudgedFrames {
  // Parallel lists: index i is the same frame in all three. The counts below add up to their
  // common length.
  std::vector<double> ft, gb, cb;
  std::size_t gpu = 0, cpu = 0, wait = 0;
};

// Reads only as far as the shortest of the three series, so a missing busy-time series gives no
// judged frames at all.
JudgedFrames judge_frames(const CaptureSeries& capture) {
  JudgedFrames out;
  const std::size_t n = std::min({capture.ft.size(), capture.gb.size(), capture.cb.size()});
  for (std::size_t i = 0; i < n; ++i) {
    const double ft = capture.ft[i];
    const auto& gb = capture.gb[i];
    const auto& cb = capture.cb[i];
    // Written as a negated range so that a NaN frame time is dropped too. Every kept frame time is
    // above zero, which the later divisions by the median rely on.
    if (!gb || !cb || !(ft > 0 && ft < kLongestJudgedFrameMs)) continue;
    out.ft.push_back(ft);
    out.gb.push_back(*gb);
    out.cb.push_back(*cb);
    const double limit = kLimitingShare * ft;
    // The card is tested first, so a frame where both parts reach the limit counts for the card.
    // In a 10 ms frame the limit is 9 ms: a card at 9.2 and a processor at 9.5 count as GPU, while
    // 7 and 8 count as waiting.
    if (*gb >= limit)
      ++out.gpu;
    else if (*cb >= limit)
      ++out.cpu;
    else
      ++out.wait;
  }
  return out;
}

// The share in percent with one decimal, as the reply shows it and the class compares it.
double share_pct(std::size_t count, std::size_t total) {
  // Scaling by 1000 and dividing by 10 after rounding keeps one decimal. This can tip the class:
  // 5996 of 10000 frames is 59.96 %, becomes 60.0 and reaches kDominantPct. The total must not be
  // zero.
  return base::round_half_away(static_cast<double>(count) / static_cast<double>(total) * 1000) / 10;
}

// The first three are percentages from 0 to 100; steady is a fraction from 0 to 1.
struct Shares {
  double gpu, cpu, wait, steady;
};

// The order of the tests matters, as the mixed classes are what remains. With gpu 30, cpu 15 and
// wait 55, a steady share of 0.7 gives cap, but 0.4 falls through to mixed_gpu. Equal card and
// processor shares also go to mixed_gpu.
Bound classify(const Shares& s) {
  if (s.gpu >= kDominantPct) return Bound::gpu;
  if (s.cpu >= kDominantPct) return Bound::cpu;
  if (s.wait >= kCapWaitPct && s.steady >= kCapSteadyShare) return Bound::cap;
  if (s.gpu < s.cpu) return Bound::mixed_cpu;
  return Bound::mixed_gpu;
}

// Needs a non-empty list, since it divides by the size; the callers check for that first.
double mean(const std::vector<double>& values) {
  return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

struct Medians {
  double ft, gb, cb;
};

// Collects the cause lines in the order they are added, in the one language chosen at
// construction.
class CauseList {
 public:
  explicit CauseList(bool english) : english_(english) {}

  template <typename... Args>
  void add(const Bilingual& text, const Args&... args) {
    // The text is picked at run time, so the compiler cannot check its placeholders. One that does
    // not fit its argument makes fmt throw here.
    std::string line = fmt::format(fmt::runtime(text.in(english_)), args...);
    // Compares the finished lines, so the same text with different numbers is kept as a separate
    // cause.
    if (std::find(lines_.begin(), lines_.end(), line) == lines_.end()) lines_.push_back(std::move(line));
  }

  Json to_json() const { return Json(lines_); }

 private:
  bool english_;
  std::vector<std::string> lines_;
};

// The general explanation comes first and the measured reasons follow, each added only when its
// sensor has readings and its threshold is met.
void add_gpu_causes(CauseList& causes, const CaptureSeries& capture, const Medians& m) {
  const auto& samples = capture.samples;
  causes.add(kGpuPace);

  const auto total_vram = capture.context.vram_total_gb;
  // Memory is judged only when the samples also hold card usage and the context knows the card's
  // total.
  if (!sample_numbers(samples, &SensorSample::gpu_util).empty() && total_vram) {
    const auto used = sample_numbers(samples, &SensorSample::vram_gb);
    // Without memory readings the mean counts as 0, which stays below the threshold. The mean is
    // used, not the peak: 11.2 of 12 GB is 0.93 and adds the cause, while a brief spike may not.
    const double mean_used = used.empty() ? 0 : mean(used);
    if (*total_vram > 0 && mean_used / *total_vram >= kFullVramShare)
      causes.add(kGpuVramFull, mean_used, *total_vram);
  }

  if (const auto clocks = sample_numbers(samples, &SensorSample::gpu_clock); !clocks.empty()) {
    const double average = mean(clocks);
    const double lowest = *std::min_element(clocks.begin(), clocks.end());
    // With an average of 2600 MHz the threshold is 2210, so a single sample at 2100 is enough. An
    // average of zero says nothing about a drop and is passed over.
    if (average > 0 && lowest < kGpuClockDrop * average) causes.add(kGpuClockDropped, average, lowest);
  }

  auto heat = sample_numbers(samples, &SensorSample::gpu_hotspot);
  // The ordinary temperature stands in only when no sample has a hotspot reading; the two are
  // never mixed.
  if (heat.empty()) heat = sample_numbers(samples, &SensorSample::gpu_temp);
  if (!heat.empty()) {
    const double hottest = *std::max_element(heat.begin(), heat.end());
    if (hottest >= kHotGpuC) causes.add(kGpuHot, hottest);
  }

  // The rate the processor could reach alone comes from its median busy time: 8 ms gives 125 FPS.
  // The 0.1 ms floor keeps a tiny median from producing more than 10000.
  if (m.cb > 0) causes.add(kCpuHeadroom, m.cb, 1000 / std::max(m.cb, 0.1));
}

// " (a, b, c)": the first heavy other programs the samples name, or nothing.
std::string background_names(const std::vector<SensorSample>& samples) {
  // These views point into the samples' own strings, so they are joined into a new string before
  // returning.
  std::vector<std::string_view> names;
  for (const SensorSample& sample : samples) {
    for (const BackgroundProgram& program : sample.bg_top) {
      // Leaves only the inner loop; later samples are still visited, but the same test stops each
      // of them before a name is added.
      if (names.size() >= kMostBackgroundNames) break;
      // Programs below the listing share are passed over, so the average load can be heavy while
      // no single program is named.
      if (program.cpu_pct < kListedBackgroundPct) continue;
      if (std::find(names.begin(), names.end(), program.name) == names.end()) names.push_back(program.name);
    }
  }
  if (names.empty()) return {};
  return fmt::format(" ({})", fmt::join(names, ", "));
}

// Mirrors the card's version, but always closes with general advice, so at least two causes are
// listed even without sensor samples.
void add_cpu_causes(CauseList& causes, const CaptureSeries& capture, const Medians& m) {
  const auto& samples = capture.samples;
  causes.add(kCpuPace);
  if (m.gb > 0) causes.add(kGpuHeadroom, m.gb, 1000 / std::max(m.gb, 0.1));

  if (const auto clocks = sample_numbers(samples, &SensorSample::cpu_clock); !clocks.empty()) {
    const double average = mean(clocks);
    const double lowest = *std::min_element(clocks.begin(), clocks.end());
    if (average > 0 && lowest < kCpuClockDrop * average) causes.add(kCpuClockDropped, average, lowest);
  }

  if (const auto temps = sample_numbers(samples, &SensorSample::cpu_temp); !temps.empty()) {
    const double hottest = *std::max_element(temps.begin(), temps.end());
    if (hottest >= kHotCpuC) causes.add(kCpuHot, hottest);
  }

  if (const auto load = sample_numbers(samples, &SensorSample::bg_cpu); !load.empty()) {
    const double average = mean(load);
    // The average over the capture decides, so a short burst from another program may not be
    // reported.
    if (average >= kHeavyBackgroundPct) causes.add(kBackgroundLoad, average, background_names(samples));
  }

  if (const auto ram = sample_numbers(samples, &SensorSample::ram_pct); !ram.empty()) {
    // Memory uses the highest reading instead of the average: reaching 90 % once is enough.
    const double highest = *std::max_element(ram.begin(), ram.end());
    if (highest >= kFullRamPct) causes.add(kRamFull, highest);
  }

  // Has no threshold; the game's load is stated whenever it was measured.
  if (const auto game = sample_numbers(samples, &SensorSample::game_cpu); !game.empty())
    causes.add(kGameLoad, mean(game));

  causes.add(kCpuHelp);
}

Json fps_of(double median_ms) {
  // The negated test also catches NaN, so a median without a usable time gives null instead of an
  // infinite rate.
  if (!(median_ms > 0)) return nullptr;
  return whole_json(1000 / median_ms);
}

}  // namespace

// The order is fixed: medians need judged frames, the steady share needs the median frame time,
// the class needs the shares, and the causes need the class.
Json frame_bound_analysis(const CaptureSeries& capture, bool english) {
  JudgedFrames frames = judge_frames(capture);
  const std::size_t m = frames.ft.size();
  // Returning here also keeps empty lists away from the medians and the shares. Callers must look
  // at ok before reading the other fields, because this reply has only ok and why.
  if (m < kMinJudgedFrames) return Json{{"ok", false}, {"why", kNoBusyTimes.in(english)}};

  Medians medians{};
  // Each median is taken over its own list, so the three values need not come from the same frame.
  medians.ft = upper_median(frames.ft);
  medians.gb = upper_median(frames.gb);
  medians.cb = upper_median(frames.cb);
  const double fps = 1000 / std::max(medians.ft, 0.1);
  const auto steady =
      static_cast<std::size_t>(std::count_if(frames.ft.begin(), frames.ft.end(), [&](double f) {
        // The tolerance scales with the median, so a fast capture must be steadier in milliseconds
        // than a slow one to get the same share.
        return std::abs(f - medians.ft) <= kSteadyTolerance * medians.ft;
      }));

  const Shares shares{share_pct(frames.gpu, m), share_pct(frames.cpu, m), share_pct(frames.wait, m),
                      static_cast<double>(steady) / static_cast<double>(m)};
  const Bound bound = classify(shares);
  const BoundClass& kind = kClasses[static_cast<std::size_t>(bound)];

  CauseList causes(english);
  // A cap gets its single explanation without sensor reasons. The mixed classes share the list of
  // the part that limited more frames.
  switch (bound) {
    case Bound::cap:
      causes.add(kCapCause);
      break;
    case Bound::gpu:
    case Bound::mixed_gpu:
      add_gpu_causes(causes, capture, medians);
      break;
    case Bound::cpu:
    case Bound::mixed_cpu:
      add_cpu_causes(causes, capture, medians);
      break;
  }

  // The busy percentages are ratios of medians, while the last three numbers are shares of frames.
  // The card and the processor work in parallel, so their busy percentages may add up to more than
  // 100.
  const std::string summary = fmt::format(fmt::runtime(kSummary.in(english)), medians.ft, fps, medians.cb,
                                          medians.cb / medians.ft * 100, medians.gb,
                                          medians.gb / medians.ft * 100, shares.gpu, shares.cpu, shares.wait);

  Json out = Json::object();
  out["ok"] = true;
  out["who"] = kind.who;
  out["title"] = kind.title.in(english);
  out["summary"] = summary;
  // The same rounded shares that classify compared, so the numbers shown agree with the class
  // chosen.
  out["gpu_pct"] = shares.gpu;
  out["cpu_pct"] = shares.cpu;
  out["wait_pct"] = shares.wait;
  out["ft_ms"] = rounded_json(medians.ft, 2);
  out["cpu_ms"] = rounded_json(medians.cb, 2);
  out["gpu_ms"] = rounded_json(medians.gb, 2);
  // Unlike the rate in the cause text, this one has no 0.1 ms floor and is null when the median
  // busy time is zero.
  out["cpu_fps"] = fps_of(medians.cb);
  out["gpu_fps"] = fps_of(medians.gb);
  // The steady share turned into a whole percentage: 0.72 becomes 72.
  out["flat"] = whole_json(shares.steady * 100);
  out["causes"] = causes.to_json();
  return out;
}

}  // namespace vq::verdict
