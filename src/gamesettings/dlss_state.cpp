/*
 * Gathers frame times with their GPU and CPU busy times into histograms and reduces them to one
 * measurement per DLSS preset. Frames are first recorded into the running measurement, and closing
 * it derives medians, shares and spike figures without emptying it. Captures take the same path on
 * a temporary running measurement, so live play and captures share one set of rules. The rest of
 * the code keeps the context those steps depend on: card, upscaler, driver preset and manual
 * choice. All of it lives in one guarded state, and functions that are passed the shared state
 * expect the caller to hold its lock.
 */
#include "gamesettings/dlss_state.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "base/rounding.h"
#include "base/unicode.h"
#include "gamesettings/dlss_state_file.h"

namespace vq::gamesettings {
namespace {

// Below this many frames the medians are too loose to call a frame a spike.
constexpr std::uint64_t kSpikeMinFrames = 600;
// Frames this long or longer are left out of the measurement altogether.
constexpr double kMaxFrameTimeMs = 700.0;
constexpr double kGpuBoundShare = 0.9;
constexpr double kSpikeFrameFactor = 2.0;
constexpr double kSpikeBusyFactor = 1.6;
constexpr double kSpikeMinMs = 8.0;
constexpr double kSpikeBusyShare = 0.6;
// The answer of bucket_walk when the counts never reach the threshold, as for the 99th percentile
// of an empty measurement.
constexpr double kNotFoundMs = 100.0;
constexpr double kFlatBand = 0.02;
constexpr std::uint64_t kCaptureMinFrames = 600;
constexpr double kCaptureMinMs = 20000.0;

// Both lookups between letter and driver value walk this one table, so they stay inverse to each
// other as long as no letter or value appears twice.
constexpr std::array<std::pair<char, std::uint32_t>, 6> kPresetValues{
    {{'E', 5}, {'F', 6}, {'J', 10}, {'K', 11}, {'L', 12}, {'M', 13}}};

// The negated test also sends NaN to bucket 0. The limit is checked while the index is still a
// double, so a huge value lands in the last bucket instead of overflowing the cast.
std::size_t bucket_of(double value) {
  if (!(value > 0.0)) return 0;
  const double index = std::trunc(value / kBucketWidthMs);
  return index >= static_cast<double>(kHistogramBuckets - 1) ? kHistogramBuckets - 1
                                                             : static_cast<std::size_t>(index);
}

double bucket_value(std::size_t index) { return (static_cast<double>(index) + 0.5) * kBucketWidthMs; }

// The value of the first bucket whose running count reaches `threshold`.
template <class Counter>
double bucket_walk(const std::vector<BucketCounts>& histogram, std::uint64_t threshold, Counter counter) {
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < histogram.size(); ++i) {
    sum += counter(histogram[i]);
    if (sum >= threshold) return bucket_value(i);
  }
  return kNotFoundMs;
}

// The threshold is half the frames rounded up, 3 of 5 or 2 of 4. The frame count serves all three
// histograms because each accepted frame is counted once in each.
template <class Counter>
double bucket_median(const RunningMeasurement& running, Counter counter) {
  return bucket_walk(running.histogram, running.frames - running.frames / 2, counter);
}

constexpr auto kFtCount = [](const BucketCounts& b) { return b.ft; };
constexpr auto kGpuCount = [](const BucketCounts& b) { return b.gpu; };
constexpr auto kCpuCount = [](const BucketCounts& b) { return b.cpu; };

struct SpikeThresholds {
  double ft = 0.0;
  double gpu = 0.0;
  double cpu = 0.0;
};

// Limits come from the medians gathered so far. Medians of 10 ms for the frame, 7 for the GPU and
// 5 for the CPU give limits of 20, 11.2 and 8.
std::optional<SpikeThresholds> spike_thresholds(const RunningMeasurement& running) {
  if (running.frames < kSpikeMinFrames) return std::nullopt;
  return SpikeThresholds{kSpikeFrameFactor * bucket_median(running, kFtCount),
                         kSpikeBusyFactor * bucket_median(running, kGpuCount),
                         kSpikeBusyFactor * bucket_median(running, kCpuCount)};
}

// A spike is put down to a side that was busy for at least 60% of the frame and well above its own
// median. With limits of 20, 11.2 and 8, a 30 ms frame with 20 ms of GPU time counts for the GPU.
// The GPU is tested first, so it also takes frames where both sides qualify.
void count_spike(RunningMeasurement& running, const SpikeThresholds& limits, double t, double g, double c) {
  // The fixed minimum matters at high frame rates: with a 3 ms median, a 7 ms frame is over twice
  // the median but still no spike.
  if (!(t > limits.ft && t > kSpikeMinMs)) return;
  const double busy_floor = kSpikeBusyShare * t;
  if (g >= busy_floor && g > limits.gpu) {
    ++running.spikes_gpu;
  } else if (c >= busy_floor && c > limits.cpu) {
    ++running.spikes_cpu;
  } else {
    ++running.spikes_other;
  }
}

// The busy time that goes with frame `index` of `count` frames.
std::optional<double> busy_for(std::span<const std::optional<double>> busy, std::size_t index,
                               std::size_t count) {
  // A shorter busy list is lined up with the end of the frames. With 10 frames and 8 busy times,
  // frames 0 and 1 have none and frame 2 takes the first.
  if (busy.size() >= count) return busy[index];
  const std::size_t offset = count - busy.size();
  if (index < offset) return std::nullopt;
  return busy[index - offset];
}

bool contains_rtx(std::string_view name) { return base::ascii_lower(name).find("rtx") != std::string::npos; }

// The characters are taken as unsigned because std::tolower is undefined for negative values other
// than EOF.
bool equals_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace

// The histogram is cleared in place and keeps its length, since recording indexes into it without
// a bounds check.
void RunningMeasurement::reset() {
  std::fill(histogram.begin(), histogram.end(), BucketCounts{});
  frames = 0;
  frame_time_sum = 0.0;
  gpu_bound_frames = 0;
  spikes_cpu = spikes_gpu = spikes_other = 0;
}

base::Guarded<DlssState>& dlss_state() {
  static base::Guarded<DlssState> state;
  return state;
}

// An atomic kept apart from the guarded state, so it can be read or set without taking the state's
// lock.
std::atomic<bool>& dlss_revision_requested() {
  static std::atomic<bool> flag{false};
  return flag;
}

// Adds to whatever is already running and closes nothing, so a measurement can be built from many
// batches.
void dlss_record_frames(DlssState& state, std::span<const double> frame_times,
                        std::span<const std::optional<double>> gpu_busy,
                        std::span<const std::optional<double>> cpu_busy) {
  RunningMeasurement& running = state.running;
  // Read once before the batch, so its own frames do not move the limits, and a batch that starts
  // under the minimum frame count adds no spikes.
  const std::optional<SpikeThresholds> limits = spike_thresholds(running);
  const std::size_t count = frame_times.size();
  for (std::size_t i = 0; i < count; ++i) {
    const double t = frame_times[i];
    const std::optional<double> g = busy_for(gpu_busy, i, count);
    const std::optional<double> c = busy_for(cpu_busy, i, count);
    // A frame goes into all three histograms or into none; counting it in only some would shift
    // their medians against the shared frame count. NaN frame times fail the range test too.
    if (!(t > 0.0 && t < kMaxFrameTimeMs) || !g || !c) continue;
    BucketCounts& ft_bucket = running.histogram[bucket_of(t)];
    ++ft_bucket.ft;
    ++running.histogram[bucket_of(*g)].gpu;
    ++running.histogram[bucket_of(*c)].cpu;
    ++running.frames;
    running.frame_time_sum += t;
    if (*g >= kGpuBoundShare * t) ++running.gpu_bound_frames;
    if (limits) count_spike(running, *limits, t, *g, *c);
  }
}

// Reads the running counts without changing them, so emptying them is up to the caller. With no
// frames the divisors fall back to one, or to a tiny number of minutes, and nothing is divided by
// zero.
PresetMeasurement dlss_close_measurement(const DlssState& state, bool assumed, double ts) {
  const RunningMeasurement& running = state.running;
  const std::uint64_t n = running.frames;
  const double frames_or_one = static_cast<double>(std::max<std::uint64_t>(n, 1));
  PresetMeasurement m;
  m.cpu = bucket_median(running, kCpuCount);
  m.gpu = bucket_median(running, kGpuCount);
  m.ft = bucket_median(running, kFtCount);

  // The flat share counts the buckets within 2% of the median frame time, ends included: for a 10
  // ms median, those holding 9.8 to 10.2 ms. A high share means a very even frame rate.
  const auto lo = static_cast<std::size_t>(std::trunc(m.ft * (1.0 - kFlatBand) / kBucketWidthMs));
  const auto hi = std::min(static_cast<std::size_t>(std::trunc(m.ft * (1.0 + kFlatBand) / kBucketWidthMs)),
                           kHistogramBuckets - 1);
  std::uint64_t flat_count = 0;
  for (std::size_t i = lo; i <= hi && i < kHistogramBuckets; ++i) flat_count += running.histogram[i].ft;
  m.flat = static_cast<double>(flat_count) / frames_or_one;
  m.gshare = static_cast<double>(running.gpu_bound_frames) / frames_or_one;

  // The rank is rounded up, so 250 frames look for the 248th. The minimum of 1 keeps an empty
  // measurement from matching the first bucket.
  const double p99_threshold = std::max(std::ceil(0.99 * static_cast<double>(n)), 1.0);
  m.p99 = bucket_walk(running.histogram, static_cast<std::uint64_t>(p99_threshold), kFtCount);

  const std::uint64_t spikes = running.spikes_cpu + running.spikes_gpu + running.spikes_other;
  // The sum is in milliseconds, so 6 spikes over 120000 ms give 3 a minute.
  m.spm = static_cast<double>(spikes) / std::max(running.frame_time_sum / 60000.0, 1e-9);
  const double spikes_or_one = static_cast<double>(std::max<std::uint64_t>(spikes, 1));
  // The order is CPU, GPU, other. The shares add up to one, or are all zero without spikes.
  m.sp = {static_cast<double>(running.spikes_cpu) / spikes_or_one,
          static_cast<double>(running.spikes_gpu) / spikes_or_one,
          static_cast<double>(running.spikes_other) / spikes_or_one};
  m.frames = n;
  m.ts = ts;
  m.assumed = assumed;
  return m;
}

std::optional<std::uint32_t> preset_driver_value(char letter) {
  for (const auto& [l, v] : kPresetValues)
    if (l == letter) return v;
  return std::nullopt;
}

std::optional<char> preset_letter_for_value(std::uint32_t value) {
  for (const auto& [l, v] : kPresetValues)
    if (v == value) return l;
  return std::nullopt;
}

// The second value says whether the letter is assumed. It is false only when the override is on
// and its value is in the preset table; in every other case the letter is inferred from the mode
// or the model, with K as the last resort.
std::pair<char, bool> preset_letter_from_driver(const DriverPresetReading& reading,
                                                const std::optional<std::string>& upscaler_mode,
                                                const std::optional<std::string>& dlss_model) {
  constexpr std::uint32_t kDriverOwnChoiceAbove = 0xFFFEFF;
  if (reading.override_switch == 1u) {
    if (const auto letter = preset_letter_for_value(reading.selection)) return {*letter, false};
    if (reading.selection > kDriverOwnChoiceAbove) {
      const std::string mode = base::ascii_lower(upscaler_mode.value_or(""));
      // Tested before the plain performance mode, whose words also occur in the ultra names.
      if (mode.find("ultra rend") != std::string::npos || mode.find("ultra perf") != std::string::npos)
        return {'L', true};
      if (mode.find("rendimiento") != std::string::npos || mode.find("performance") != std::string::npos)
        return {'M', true};
      return {'K', true};
    }
  }
  if (!dlss_model) return {'K', true};
  const std::string model = base::ascii_lower(*dlss_model);
  return {model.find("cnn") != std::string::npos ? 'E' : 'K', true};
}

// An upscaler not known yet counts as DLSS, but a card not named yet does not count as an RTX.
bool dlss_applies(const DlssState& state) {
  return contains_rtx(state.gpu_name) && (!state.upscaler || equals_ignoring_case(*state.upscaler, "dlss"));
}

bool dlss_measurement_waits() {
  const auto state = dlss_state().lock();
  // A stretch under way also needs the tick that sees it end, which takes its progress window down,
  // though what the card or the game's upscaler is now said to be keeps it from recording more.
  return state->started || (state->armed && dlss_applies(*state));
}

// An empty name or the bare word "GPU" says nothing about the card, so the name already known is
// kept.
void dlss_set_gpu_name(std::string_view name) {
  if (name.empty() || name == "GPU") return;
  auto state = dlss_state().lock();
  if (state->gpu_name != name) state->gpu_name = std::string(name);
}

// Replaces the whole context, so a field missing from the new one becomes unset here. The card's
// name is the exception and survives when none is given.
void dlss_set_context(const DlssContext& context) {
  auto state = dlss_state().lock();
  state->gpu_score = context.gpu_score;
  state->display_width = context.display_width;
  state->display_height = context.display_height;
  state->render_scale = context.render_scale;
  if (context.gpu_name) state->gpu_name = *context.gpu_name;
  state->upscaler = context.upscaler;
  state->upscaler_mode = context.upscaler_mode;
  state->dlss_model = context.dlss_model;
}

std::optional<std::string> dlss_measurement_blocked(const DlssState& state, const UnmeasuredGame& game) {
  // A card not named yet may still be an RTX: the engine names it on its first look at the GPU.
  if (!state.gpu_name.empty() && !contains_rtx(state.gpu_name))
    return fmt::format("Tu tarjeta ({}) no es NVIDIA RTX: no tiene DLSS, así que no hay preset que medir.",
                       state.gpu_name);
  if (game)
    return fmt::format("{} no se mide: el preset de DLSS se mide solo en las partidas de Call of Duty / VQ.",
                       *game);
  // Past the first check a named card is an RTX, so DLSS can fail to apply only through the
  // upscaler, which is therefore set when the message reads it.
  if (!state.gpu_name.empty() && !dlss_applies(state))
    return fmt::format(
        "Tu juego no usa DLSS ahora (escalado: {}), así que no se puede medir ningún preset: actívalo en el "
        "juego y pulsa «Revisar de nuevo».",
        *state.upscaler);
  return std::nullopt;
}

base::Json dlss_arm_locked(DlssState& state, const UnmeasuredGame& game) {
  base::Json reply = base::Json::object();
  // Armed where nothing is measured, the next match would be waited for in vain and the stored results
  // lost.
  if (const auto blocked = dlss_measurement_blocked(state, game)) {
    reply["ok"] = false;
    reply["msg"] = *blocked;
    return reply;
  }
  // Clearing the manual choice lets a recommendation be offered again, and clearing the stored
  // mode has it worked out anew from the coming measurement.
  state.armed = true;
  state.fails = 0;
  state.umode.reset();
  state.manual.reset();
  state.last.reset();
  state.notified.reset();
  state.auto_left = 0;
  state.meas.clear();
  state.running.reset();
  // `started` stays: a stretch being recorded goes on into the emptied counts, and the progress window
  // shown for it still ends with that stretch.
  save_dlss_state(state);
  reply["ok"] = true;
  reply["msg"] =
      "Listo: en tu próxima partida se analizará cómo trabajan tu CPU y tu GPU (al menos un par de minutos "
      "jugando; no se graba video) y después verás aquí el preset recomendado para tu PC.";
  return reply;
}

base::Json dlss_arm(const UnmeasuredGame& game) { return dlss_arm_locked(*dlss_state().lock(), game); }

std::optional<char> manual_preset_letter(std::string_view fix_id) {
  constexpr std::string_view kPrefix = "nv_dlss_sr_";
  // Compared in full first, because the letter lookup below would read its "r" as a preset and
  // find none.
  if (fix_id == "nv_dlss_sr_rec") return kDriverChoosesPreset;
  // The size test makes sure there is a character after the prefix to read. "nv_dlss_sr_k" gives
  // K.
  if (fix_id.size() <= kPrefix.size() || fix_id.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
  char letter = fix_id[kPrefix.size()];
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (!preset_driver_value(letter)) return std::nullopt;
  return letter;
}

// An id that names no known preset leaves the state and its file untouched.
void dlss_set_manual_preset(std::string_view fix_id) {
  const std::optional<char> letter = manual_preset_letter(fix_id);
  if (!letter) return;
  auto state = dlss_state().lock();
  state->manual = letter;
  save_dlss_state(*state);
}

void dlss_mark_preset_applied(std::string_view /*fix_id*/) { (void)dlss_state().lock(); }

CaptureMeasureResult dlss_measure_capture_locked(DlssState& state, std::span<const double> frame_times,
                                                 std::span<const std::optional<double>> gpu_busy,
                                                 std::span<const std::optional<double>> cpu_busy, char letter,
                                                 double capture_start) {
  // The live counts are set aside so the capture is measured alone, and are put back at the end.
  // The lock has to be held throughout, or live frames could be added to the capture's counts.
  RunningMeasurement live = std::move(state.running);
  state.running = RunningMeasurement{};
  dlss_record_frames(state, frame_times, gpu_busy, cpu_busy);

  CaptureMeasureResult result;
  // Both minimums must be met: at 60 fps 600 frames last only 10 seconds, so about 1200 are
  // needed.
  if (state.running.frames >= kCaptureMinFrames && state.running.frame_time_sum >= kCaptureMinMs) {
    result.measured = true;
    if (dlss_applies(state)) {
      result.preset = letter;
      const auto stored = state.meas.find(letter);
      // Only a capture that starts more than a second after the stored measurement replaces it.
      // With a stored time of 1000, a start of 1000 or 1001 keeps the old result and 1001.5
      // replaces it, so scanning the same capture again changes nothing stored for that letter.
      if (stored == state.meas.end() || stored->second.ts + 1.0 < capture_start) {
        // Must run before the live counts return, since it reads the capture from state.running.
        state.meas[letter] = dlss_close_measurement(state, false, capture_start);
        state.meas[letter].from_capture = true;
        state.last = letter;
        state.umode.reset();
        dlss_revision_requested().store(true);
        save_dlss_state(state);
      } else if (!state.last) {
        state.last = letter;
      }
    }
  }
  state.running = std::move(live);
  return result;
}

CaptureMeasureResult dlss_measure_capture(std::span<const double> frame_times,
                                          std::span<const std::optional<double>> gpu_busy,
                                          std::span<const std::optional<double>> cpu_busy, char letter,
                                          double capture_start) {
  return dlss_measure_capture_locked(*dlss_state().lock(), frame_times, gpu_busy, cpu_busy, letter,
                                     capture_start);
}

// Zero, negative, non-finite and above-100 readings are dropped. Rounding to tenths before
// comparing means that 83.27 after 83.3 does not write the file again.
void dlss_set_vram_peak(double percent) {
  if (!std::isfinite(percent) || !(percent > 0.0 && percent <= 100.0)) return;
  const double rounded = base::round_half_away(percent * 10.0) / 10.0;
  auto state = dlss_state().lock();
  if (state->vram_peak == rounded) return;
  state->vram_peak = rounded;
  save_dlss_state(*state);
}

// Gives no letter when DLSS does not apply, and drops the second value that comes with the letter.
std::optional<char> dlss_letter_for_recording() {
  auto state = dlss_state().lock();
  if (!dlss_applies(*state)) return std::nullopt;
  return current_dlss_preset_letter(*state).first;
}

}  // namespace vq::gamesettings
