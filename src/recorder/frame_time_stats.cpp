/*
 * Turns a capture's frame times into one stats object. The series is used in two forms: a sorted
 * copy feeds the percentiles and low ranks, while the original order feeds the per-second FPS and
 * the pairing with GPU-busy values. The median is found first because the stutter and hitch limits
 * derive from it. GPU and input-lag figures are added last, and only when their series hold enough
 * values, so a reader must expect those keys to be absent.
 */
#include "recorder/frame_time_stats.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/stats.h"

namespace vq::recorder {
namespace {

using base::Json;

// A frame longer than both median + kStutterMarginMs and kStutterFactor × median is a stutter.
constexpr double kStutterMarginMs = 8.0;
constexpr double kStutterFactor = 2.5;
// A hitch lasts at least the larger of kHitchFactor × median and kHitchFloorMs, and less than
// kHitchCeilingMs (longer frames are loading pauses, not hitches).
constexpr double kHitchFactor = 4.0;
constexpr double kHitchFloorMs = 50.0;
constexpr double kHitchCeilingMs = 700.0;
// A frame whose GPU-busy time is at least this share of its frame time waited on the GPU.
constexpr double kGpuBoundShare = 0.88;
// The low ranks: 1 %, 0.2 % and 0.1 % lows. The last is the double nearest 99.9 / 100, one step
// above 0.999, so that 1000 frames give rank 1000.
constexpr double kLow1Factor = 0.99;
constexpr double kLow02Factor = 0.998;
constexpr double kLow01Factor = 99.9 / 100;

// JSON has no infinity or NaN, so such results, like the FPS of a zero frame time, are stored as
// null.
Json finite_or_null(double value) { return std::isfinite(value) ? Json(value) : Json(nullptr); }

double fps_of(double frame_time_ms) { return 1000.0 / frame_time_ms; }

// The k-th smallest frame time, k = ceil(factor × n) kept within 1..n.
double low_rank_value(std::span<const double> sorted, double factor) {
  const double n = static_cast<double>(sorted.size());
  // With 250 frames and a factor of 0.99, 247.5 rounds up to rank 248, index 247. The clamp keeps
  // the index inside the list.
  const double rank = std::clamp(std::ceil(factor * n), 1.0, n);
  return sorted[static_cast<std::size_t>(rank) - 1];
}

// FPS over each run of frames that fills a second; an unfinished last run gives nothing.
std::vector<double> per_second_fps(std::span<const double> frame_times) {
  std::vector<double> out;
  base::NeumaierSum window;
  std::size_t count = 0;
  for (const double ft : frame_times) {
    window.add(ft);
    ++count;
    // Ten frames of 110 ms close a window at 1100 ms and give 10 / 1.1 = 9.09 FPS. Dividing by the
    // real sum corrects for the overshoot, and the next window starts from zero.
    if (const double sum = window.result(); sum >= 1000.0) {
      out.push_back(static_cast<double>(count) / (sum / 1000.0));
      window = base::NeumaierSum{};
      count = 0;
    }
  }
  return out;
}

// The margin decides for short medians and the factor for long ones: a median of 4 ms gives
// max(12, 10) = 12 ms, one of 16 ms gives max(24, 40) = 40 ms.
double stutter_threshold(double median) {
  const double margin = median + kStutterMarginMs;
  const double scaled = kStutterFactor * median;
  if (std::isnan(margin)) return scaled;
  return std::max(margin, scaled);
}

double hitch_floor(double median) {
  const double scaled = kHitchFactor * median;
  // The median is NaN when the values it interpolates between are both infinite. std::max would
  // hand that NaN on and no frame would count, so the fixed floor is used.
  if (std::isnan(scaled)) return kHitchFloorMs;
  return std::max(scaled, kHitchFloorMs);
}

struct StutterCounts {
  long long stutters = 0;
  long long hitches = 0;
  double stutter_time = 0;
};

// The two counts are independent. With a median of 10 ms the limits are 25 and 50 ms: a 60 ms
// frame is both a stutter and a hitch, an 800 ms frame only a stutter. Stutter time adds up the
// whole length of such frames, not just the excess.
StutterCounts count_stutters(std::span<const double> frame_times, double median) {
  const double threshold = stutter_threshold(median);
  const double floor = hitch_floor(median);
  StutterCounts counts;
  std::vector<double> stutter_times;
  for (const double ft : frame_times) {
    if (ft > threshold) {
      ++counts.stutters;
      stutter_times.push_back(ft);
    }
    if (ft >= floor && ft < kHitchCeilingMs) ++counts.hitches;
  }
  counts.stutter_time = base::compensated_sum(stutter_times);
  return counts;
}

void add_gpu_busy(Json& stats, std::span<const double> frame_times,
                  std::span<const std::optional<double>> gpu_busy) {
  const std::size_t reach = std::min(gpu_busy.size(), frame_times.size());
  std::vector<double> busy;
  long long bound = 0;
  for (std::size_t i = 0; i < reach; ++i) {
    // Frames without a reading are left out of both the count and the average, so the share is of
    // measured frames.
    if (!gpu_busy[i]) continue;
    busy.push_back(*gpu_busy[i]);
    if (*gpu_busy[i] / frame_times[i] >= kGpuBoundShare) ++bound;
  }
  // More than half of all frames must have a reading: of 100 frames, 50 readings add nothing and
  // 51 add both keys.
  if (busy.size() * 2 <= frame_times.size()) return;
  const double pairs = static_cast<double>(busy.size());
  stats["gpu_bound_pct"] = finite_or_null(static_cast<double>(bound) * 100.0 / pairs);
  stats["gpu_busy_avg"] = finite_or_null(base::compensated_sum(busy) / pairs);
}

void add_input_lag(Json& stats, std::span<const std::optional<double>> input_lag) {
  std::vector<double> values;
  for (const auto& value : input_lag) {
    if (value) values.push_back(*value);
  }
  // A single value is enough here; no minimum share of frames is asked for.
  if (values.empty()) return;
  const double avg = base::compensated_sum(values) / static_cast<double>(values.size());
  std::sort(values.begin(), values.end());
  stats["il_avg"] = finite_or_null(avg);
  stats["il_median"] = finite_or_null(interpolated_percentile(values, 50));
  stats["il_p99"] = finite_or_null(interpolated_percentile(values, 99));
  stats["il_max"] = finite_or_null(values.back());
}

}  // namespace

double interpolated_percentile(std::span<const double> sorted, double q) {
  const std::size_t n = sorted.size();
  // For q = 50 and 10 values the position is 4.5, halfway between the fifth and sixth. An empty
  // list would make n - 1 wrap around, hence the need for at least one value.
  const double position = q * static_cast<double>(n - 1) / 100.0;
  const auto i = static_cast<std::size_t>(std::floor(position));
  // At q = 100 the position is the last index, and the cap keeps the neighbour inside the list.
  const std::size_t next = std::min(i + 1, n - 1);
  return sorted[i] + (position - static_cast<double>(i)) * (sorted[next] - sorted[i]);
}

Json frame_time_stats(std::span<const double> frame_times, std::span<const std::optional<double>> gpu_busy,
                      std::span<const std::optional<double>> input_lag) {
  const std::size_t n = frame_times.size();
  if (n < kMinStatsFrames) return nullptr;

  std::vector<double> sorted(frame_times.begin(), frame_times.end());
  std::sort(sorted.begin(), sorted.end());
  const double total = base::compensated_sum(frame_times);
  const double ft_avg = total / static_cast<double>(n);
  const double p1 = interpolated_percentile(sorted, 1);
  const double median = interpolated_percentile(sorted, 50);
  const double longest = sorted.back();
  const std::vector<double> seconds = per_second_fps(frame_times);
  const StutterCounts counts = count_stutters(frame_times, median);

  Json stats = Json::object();
  // Raise the version with any change to how these figures are computed, or stored captures will
  // keep the old ones.
  stats["version"] = kCaptureStatsVersion;
  stats["frames"] = n;
  stats["duration"] = finite_or_null(total / 1000.0);
  stats["fps_avg"] = finite_or_null(1000.0 / ft_avg);
  // No window is complete when the capture lasts under a second. The maximum then comes from the
  // 1st percentile frame time and the minimum, below, from the longest frame.
  stats["fps_max"] =
      finite_or_null(seconds.empty() ? fps_of(p1) : *std::max_element(seconds.begin(), seconds.end()));
  // Short frame times mean high FPS, so the percentiles swap ends: fps_p99 comes from the 1st
  // percentile of frame time and fps_p5 from the 95th.
  stats["fps_p99"] = finite_or_null(fps_of(p1));
  stats["fps_p95"] = finite_or_null(fps_of(interpolated_percentile(sorted, 5)));
  stats["fps_median"] = finite_or_null(fps_of(median));
  stats["fps_p5"] = finite_or_null(fps_of(interpolated_percentile(sorted, 95)));
  stats["fps_low1"] = finite_or_null(fps_of(low_rank_value(sorted, kLow1Factor)));
  stats["fps_low02"] = finite_or_null(fps_of(low_rank_value(sorted, kLow02Factor)));
  stats["fps_low01"] = finite_or_null(fps_of(low_rank_value(sorted, kLow01Factor)));
  stats["fps_min"] =
      finite_or_null(seconds.empty() ? fps_of(longest) : *std::min_element(seconds.begin(), seconds.end()));
  stats["ft_avg"] = finite_or_null(ft_avg);
  stats["ft_median"] = finite_or_null(median);
  stats["ft_p99"] = finite_or_null(interpolated_percentile(sorted, 99));
  stats["ft_max"] = finite_or_null(longest);
  stats["ft_stdev"] = finite_or_null(base::mean_stdev(frame_times));
  stats["stutters"] = counts.stutters;
  stats["hitches"] = counts.hitches;
  stats["stutter_time_pct"] = finite_or_null(counts.stutter_time * 100.0 / total);
  add_gpu_busy(stats, frame_times, gpu_busy);
  add_input_lag(stats, input_lag);
  return stats;
}

}  // namespace vq::recorder
