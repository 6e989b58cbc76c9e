#include "frames/session_summary.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "base/saturate.h"

namespace vq::frames {
namespace {

constexpr double kCacheSecs = 5;
constexpr std::uint64_t kMinFramesForLows = 30;

// The rank, counted from the slowest frame, whose frame time gives the low of the share.
std::uint64_t rank_from_slowest(std::uint64_t n, double share) {
  const std::uint64_t fast_side =
      std::max<std::uint64_t>(base::saturate_to_u64(std::ceil(share * static_cast<double>(n))), 1);
  return n - fast_side + 1;
}

// Walks the frames from the slowest down: the overflow frames by their own time, then the bins by
// their centres. Adds each low as the walk reaches its rank, so the order of the keys follows.
void add_lows(const FrameStats& s, base::Json& summary) {
  const std::uint64_t k1 = rank_from_slowest(s.hist_count, 0.99);
  const std::uint64_t k01 = rank_from_slowest(s.hist_count, 0.999);
  bool have1 = false;
  bool have01 = false;
  std::uint64_t seen = 0;
  auto step = [&](std::uint64_t count, double frame_ms) {
    seen += count;
    if (!have1 && seen >= k1) {
      summary["low1"] = base::json_number(1000.0 / frame_ms);
      have1 = true;
    }
    if (!have01 && seen >= k01) {
      summary["low01"] = base::json_number(1000.0 / frame_ms);
      have01 = true;
    }
    return have1 && have01;
  };
  std::vector<double> slowest(s.overflow);
  std::sort(slowest.begin(), slowest.end(), std::greater<>());
  for (double ft : slowest) {
    if (step(1, ft)) return;
  }
  for (std::size_t bin = s.histogram.size(); bin-- > 0;) {
    if (s.histogram[bin] == 0) continue;
    if (step(s.histogram[bin], (static_cast<double>(bin) + 0.5) * kHistogramBinMs)) return;
  }
}

base::Json build_summary(const FrameStats& s) {
  base::Json summary = base::Json::object();
  summary["frames"] = s.hist_count;
  summary["duration"] = base::json_number(s.hist_sum / 1000);
  summary["stutters"] = s.stutters;
  summary["hitches"] = s.hitches;
  if (s.hist_count >= kMinFramesForLows) {
    summary["avg"] = base::json_number(1000 / (s.hist_sum / static_cast<double>(s.hist_count)));
    add_lows(s, summary);
  }
  return summary;
}

}  // namespace

base::Json session_summary(FrameStats& stats, double now) {
  if (stats.session_cache && now - stats.session_time < kCacheSecs) return *stats.session_cache;
  if (stats.hist_count == 0) return nullptr;
  stats.session_cache = build_summary(stats);
  // The time of the call stands for the time after the build: the build takes microseconds.
  stats.session_time = now;
  return *stats.session_cache;
}

}  // namespace vq::frames
