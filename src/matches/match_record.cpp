/*
 * Turns the samples and frame histogram of a finished match into the JSON record that is stored.
 * build_match_record takes the median from the whole histogram, lets trim_cuts choose how much of
 * each end to drop, and removes those samples' frames from the histogram. Frame figures then come
 * from the trimmed histogram, stutter and download figures from the whole remaining window, and
 * hardware and network figures from its active samples only. A figure that cannot be worked out is
 * stored as null.
 */
#include "matches/match_record.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/json_tree.h"
#include "base/py_json.h"
#include "base/rounding.h"
#include "matches/match_numbers.h"

namespace vq::matches {
namespace {

constexpr std::size_t kEdgeSamples = 60;
// Must be at least twice kEdgeSamples: trim_cuts reads 60 samples from each end without further
// range checks.
constexpr std::size_t kLeastTrimmedSamples = 120;
constexpr std::size_t kDefaultStartCut = 10;
constexpr std::size_t kDefaultEndCut = 5;
constexpr double kBadFrameFactor = 4.0;
constexpr double kBadFrameFloorMs = 25.0;
constexpr double kLowFrameShare = 0.4;
constexpr double kFrameGenShare = 0.2;
constexpr std::uint64_t kHeavySecondBytes = 1'500'000;
constexpr double kBytesPerMib = 1048576.0;
constexpr double kNoFigure = std::numeric_limits<double>::quiet_NaN();

// An inactive sample is not bad, however few frames it has, so a pause near an edge does not widen
// the cut.
bool is_bad_sample(const MatchSample& sample, double threshold_ms, double low_frames) {
  if (!sample.active) return false;
  return sample.longest_frame_ms >= threshold_ms || static_cast<double>(sample.frames) < low_frames;
}

// Subtracts bucket by bucket and stops at zero, since the unsigned counts would otherwise wrap
// round. A bucket of 7 less 3 keeps 4; less 7 or more it is erased.
void take_out(FrameHistogram& whole, const FrameHistogram& part) {
  for (const auto& [bucket, count] : part.buckets) {
    const auto found = whole.buckets.find(bucket);
    if (found == whole.buckets.end()) continue;
    if (found->second <= count) {
      whole.buckets.erase(found);
    } else {
      found->second -= count;
    }
  }
  whole.frames = whole.frames > part.frames ? whole.frames - part.frames : 0;
  whole.sum_ms = std::max(0.0, whole.sum_ms - part.sum_ms);
}

void remove_cut_samples(FrameHistogram& histogram, std::span<const MatchSample> samples, TrimCuts cuts) {
  const std::size_t n = samples.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Written as i + cuts.end because n - cuts.end could wrap. With n = 300 and an end cut of 10,
    // the samples from 290 on are cut, the same ones build_match_record leaves out of its window.
    const bool cut = i < cuts.start || i + cuts.end >= n;
    if (cut && samples[i].tick_histogram) take_out(histogram, *samples[i].tick_histogram);
  }
}

std::vector<MatchSample> active_samples(std::span<const MatchSample> window) {
  std::vector<MatchSample> active;
  for (const MatchSample& sample : window) {
    if (sample.active) active.push_back(sample);
  }
  return active;
}

base::Json mean_of(std::span<const MatchSample> samples, std::string_view key, int decimals) {
  const std::vector<base::Json> values = sample_values(samples, key);
  const std::optional<double> mean = numeric_mean(values);
  return mean ? round_to(*mean, decimals) : base::Json();
}

// A float kept with one decimal, an integer as it is.
base::Json max_in_stored_form(std::span<const MatchSample> samples, std::string_view key) {
  base::Json largest = sample_max(samples, key);
  if (largest.is_number_float()) return round_to(largest.get<double>(), 1);
  return largest;
}

struct BottleneckShares {
  double cpu = 0;
  double gpu = 0;
};

// Shares are percentages of the active samples that name a limit. With 6 "cpu", 2 "gpu" and 2
// "mixed", cpu gets (6 + 1) * 100 / 10 = 70 and gpu 20. Other words still count in the total.
BottleneckShares bottleneck_shares(std::span<const MatchSample> active) {
  std::vector<std::pair<std::string, double>> counts;
  for (const MatchSample& sample : active) {
    const base::Json& who = member_or_null(sample.values, "who");
    if (!base::json_truthy(who)) continue;
    const std::string text = base::py_str_exact(who);
    auto found = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == text; });
    if (found == counts.end()) {
      counts.emplace_back(text, 1.0);
    } else {
      found->second += 1.0;
    }
  }
  double total = 0;
  for (const auto& count : counts) total += count.second;
  // Avoids 0 / 0 when no sample names a limit; both shares are then 0, not null.
  if (total == 0) total = 1.0;
  const auto count_of = [&](std::string_view word) {
    for (const auto& count : counts) {
      if (count.first == word) return count.second;
    }
    return 0.0;
  };
  return {(count_of("cpu") + 0.5 * count_of("mixed")) * 100.0 / total, count_of("gpu") * 100.0 / total};
}

// Negative numbers, fractions and other types count as no reading. Unsigned values are taken
// first, since those above the signed range would not survive the int64 path.
std::optional<std::uint64_t> download_bytes(const MatchSample& sample) {
  const base::Json& dl = member_or_null(sample.values, "dl");
  if (dl.is_number_unsigned()) return dl.get<std::uint64_t>();
  if (dl.is_number_integer() && dl.get<std::int64_t>() >= 0)
    return static_cast<std::uint64_t>(dl.get<std::int64_t>());
  return std::nullopt;
}

// For example, 1,500,000 bytes are 1.43 MiB and give 1.4.
double tenth_of_mib(double bytes) { return base::round_half_away(bytes / kBytesPerMib * 10.0) / 10.0; }

// The download block: how much the game downloaded and whether its heavy seconds brought hitches.
void add_download_block(base::Json& record, std::span<const MatchSample> window, std::uint64_t hitches) {
  bool any = false;
  double sum = 0;
  std::uint64_t peak = 0;
  std::uint64_t heavy = 0;
  std::uint64_t hitch_dl = 0;
  bool previous_heavy = false;
  for (const MatchSample& sample : window) {
    const std::optional<std::uint64_t> dl = download_bytes(sample);
    const bool is_heavy = dl && *dl >= kHeavySecondBytes;
    if (dl) {
      any = true;
      sum += static_cast<double>(*dl);
      peak = std::max(peak, *dl);
    }
    if (is_heavy) ++heavy;
    // Hitches in the sample right after a heavy one count too, as the effect of a download can
    // show a second late. Each sample is added once, even when both it and the one before are
    // heavy.
    if (is_heavy || previous_heavy) hitch_dl += sample.hitches;
    previous_heavy = is_heavy;
  }
  // Without any reading the keys are left out altogether, so a record can tell "not measured" from
  // 0.
  if (!any) return;
  record["dl_mb"] = tenth_of_mib(sum);
  record["dl_peak"] = tenth_of_mib(static_cast<double>(peak));
  record["dl_heavy_s"] = heavy;
  record["hitch_dl"] = hitch_dl;
  // With no heavy second, or fewer than 3 hitches, there is too little to judge, so the answer is
  // null.
  if (heavy == 0 || hitches < 3) {
    record["dl_tex"] = nullptr;
  } else {
    // "si" needs heavy seconds in at most a third of the window and at least half the hitches near
    // them. With 300 samples, 40 heavy, 10 hitches and 6 of them near, 120 <= 300 and 12 >= 10
    // give "si"; 101 heavy samples would give "no".
    const bool textures = 3 * heavy <= window.size() && 2 * hitch_dl >= hitches;
    record["dl_tex"] = textures ? "si" : "no";
  }
}

base::Json float_or_null(double x) { return std::isfinite(x) ? base::Json(x) : base::Json(); }

}  // namespace

// Walks the buckets, which must come in ascending order, until the running count reaches the
// target, and returns the middle of that twentieth of a millisecond. With 900 frames in bucket
// 100, 95 in 200 and 5 in 400, the 99th percentile has target 990, reached at 995 in bucket 200:
// 200.5 / 20 = 10.025 ms.
std::optional<double> histogram_percentile(const FrameHistogram& histogram, double percentage) {
  if (histogram.frames == 0) return std::nullopt;
  const double target = percentage * static_cast<double>(histogram.frames) / 100.0;
  std::uint64_t running = 0;
  for (const auto& [bucket, count] : histogram.buckets) {
    running += count;
    if (static_cast<double>(running) >= target) return (static_cast<double>(bucket) + 0.5) / 20.0;
  }
  return std::nullopt;
}

std::vector<base::Json> sample_values(std::span<const MatchSample> samples, std::string_view key) {
  std::vector<base::Json> values;
  for (const MatchSample& sample : samples) {
    const base::Json& value = member_or_null(sample.values, key);
    if (!value.is_null()) values.push_back(value);
  }
  return values;
}

// Compares as doubles but returns the original JSON value, so an integer reading stays an integer.
// The first of equal values is kept, and null comes back when there is no number.
base::Json sample_max(std::span<const MatchSample> samples, std::string_view key) {
  base::Json largest;
  std::optional<double> largest_value;
  for (const base::Json& value : sample_values(samples, key)) {
    const std::optional<double> x = number_of(value);
    if (!x) continue;
    if (!largest_value || *x > *largest_value) {
      largest_value = x;
      largest = value;
    }
  }
  return largest;
}

// Finds how many samples to drop at each end, where loading and leaving disturb the frame times. A
// median of 5 ms makes a sample bad from 25 ms (the floor, above 4 * 5) or below 80 frames; a
// median of 10 ms, from 40 ms or below 40 frames.
TrimCuts trim_cuts(std::span<const MatchSample> samples, std::optional<double> median_ms) {
  const std::size_t n = samples.size();
  if (!median_ms || *median_ms == 0 || n < kLeastTrimmedSamples) return {};
  const double threshold = std::max(kBadFrameFactor * *median_ms, kBadFrameFloorMs);
  const double low_frames = 1000.0 / *median_ms * kLowFrameShare;
  TrimCuts cuts;
  for (std::size_t i = 0; i < kEdgeSamples; ++i) {
    // The last bad sample of the first 60 decides: bad ones at 3 and 12 give a start cut of 13.
    if (is_bad_sample(samples[i], threshold, low_frames)) cuts.start = std::max(cuts.start, i + 1);
  }
  for (std::size_t i = n - kEdgeSamples; i < n; ++i) {
    if (is_bad_sample(samples[i], threshold, low_frames)) {
      // The first bad sample of the last 60 decides, with at least 5 cut. For n = 300, one at 290
      // cuts 10 and one at 298 cuts 5.
      cuts.end = std::max(n - i, kDefaultEndCut);
      break;
    }
  }
  // Cuts that would leave fewer than 120 samples are dropped for the default ones: with n = 150,
  // cuts of 20 and 15 leave only 115.
  if (n < cuts.start + cuts.end + kLeastTrimmedSamples) return {};
  return cuts;
}

base::Json build_match_record(const OpenMatch& match, FrameHistogram histogram, const std::string& when) {
  const std::span<const MatchSample> samples(match.samples);
  // The median must be read before the cut samples are taken out, because the cuts depend on it;
  // the percentiles below are read afterwards.
  const TrimCuts cuts = trim_cuts(samples, histogram_percentile(histogram, 50));
  remove_cut_samples(histogram, samples, cuts);
  const std::size_t n = samples.size();
  // Both bounds are clamped so that a list shorter than the cuts gives an empty window, not a
  // range outside the samples.
  const std::size_t window_begin = std::min(cuts.start, n);
  const std::size_t window_end = std::max(window_begin, n >= cuts.end ? n - cuts.end : 0);
  const std::span<const MatchSample> window = samples.subspan(window_begin, window_end - window_begin);

  // One sample stands for one second. The minimum of 1 keeps the per-minute divisions below from
  // dividing by zero.
  const std::size_t analysed = std::max<std::size_t>(1, window.size());
  const double minutes = static_cast<double>(analysed) / 60.0;
  const std::optional<double> p99 = histogram_percentile(histogram, 99);
  const std::optional<double> p999 = histogram_percentile(histogram, 99.9);
  const double frames = static_cast<double>(histogram.frames);
  // NaN stands for a figure the match does not have; it is stored as null.
  const double fps = histogram.sum_ms != 0 ? frames / (histogram.sum_ms / 1000.0) : kNoFigure;
  const double low1 = p99 && *p99 != 0 ? 1000.0 / *p99 : kNoFigure;
  const std::vector<MatchSample> active = active_samples(window);

  std::uint64_t stutters = 0;
  std::uint64_t hitches = 0;
  for (const MatchSample& sample : window) {
    stutters += sample.stutters;
    hitches += sample.hitches;
  }
  const BottleneckShares limits = bottleneck_shares(active);

  base::Json record = base::Json::object();
  // The start in whole seconds is the id by which the page's actions find the match.
  record["id"] = whole_toward_zero(match.start);
  record["start"] = float_or_null(match.start);
  record["when"] = when;
  // Covers the whole match, trimmed ends included, while "an_s" counts only the analysed window.
  record["dur_s"] = whole_toward_zero(match.last_seen - match.start);
  record["an_s"] = analysed;
  record["trim"] = base::Json::array({cuts.start, cuts.end});
  record["game"] = match.game;
  record["gid"] = match.gid;
  record["exe"] = match.exe;
  record["city"] = match.city;
  // Stays null until close_match adds a recognised map or the user names one.
  record["map"] = nullptr;
  record["fps_avg"] = round_to(fps, 1);
  record["low1"] = round_to(low1, 1);
  record["low01"] = p999 && *p999 != 0 ? round_to(1000.0 / *p999, 1) : base::Json();
  record["p99"] = p99 ? round_to(*p99, 2) : base::Json();
  // A NaN passes these tests, as it is not equal to 0, and round_to then stores null. With fps 200
  // and low1 100 the result is 50.
  record["stab"] = low1 != 0 && fps != 0 ? round_to(100.0 * low1 / fps, 1) : base::Json();
  record["stut"] = stutters;
  record["stut_min"] = round_to(static_cast<double>(stutters) / minutes, 2);
  record["hitch"] = hitches;
  record["hitch_min"] = round_to(static_cast<double>(hitches) / minutes, 2);
  record["cpu_avg"] = mean_of(active, "cpu", 1);
  record["cpu_max"] = max_in_stored_form(active, "cpu");
  record["sat_avg"] = mean_of(active, "sat", 1);
  record["threads"] = match.threads;
  record["gpu_avg"] = mean_of(active, "gpu", 1);
  record["cpu_lim"] = round_to(limits.cpu, 0);
  record["gpu_lim"] = round_to(limits.gpu, 0);
  record["ping"] = mean_of(active, "ping", 1);
  record["jitter"] = mean_of(active, "jit", 1);
  record["loss"] = mean_of(active, "loss", 2);
  record["e2e"] = mean_of(active, "e2e", 1);
  record["cpu_t"] = sample_max(active, "cpu_t");
  record["gpu_t"] = sample_max(active, "gpu_t");
  record["rwc"] = match.rwc;
  record["sig"] = match.sig;
  record["fsig"] = match.fsig;
  record["cfg_file"] = match.cfg_file;
  // An unknown share is stored as false, and so is one of exactly 0.2.
  record["framegen"] = match.framegen.has_value() && *match.framegen > kFrameGenShare;
  add_download_block(record, window, hitches);
  return record;
}

}  // namespace vq::matches
