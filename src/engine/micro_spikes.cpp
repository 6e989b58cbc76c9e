/*
 * Copies the newest frames out of the hub into a reusable window, then runs the spike detector on
 * that copy, after the hub's lock has been let go.
 */
#include "engine/micro_spikes.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "frames/spike_detector.h"

namespace vq::engine {
namespace {

constexpr double kMicroWindowMs = 20'000;
constexpr std::size_t kMicroLeastFrames = 60;

void copy_newest(const frames::Ring<double>& ring, std::size_t count,
                 std::vector<std::optional<double>>& into) {
  into.clear();
  // A ring with fewer values than `count` gives what it has, so a series can end up shorter than
  // the frame times.
  const std::size_t n = std::min(count, ring.size());
  for (std::size_t i = ring.size() - n; i < ring.size(); ++i) {
    const double v = ring[i];
    into.push_back(std::isnan(v) ? std::nullopt : std::optional<double>(v));
  }
}

}  // namespace

void newest_frames_spanning(const frames::FrameHub& hub, double span_ms, frames::FrameSeries& window) {
  // One lock covers the count and all four copies, so the series describe the same frames.
  const auto stats = hub.stats.lock();
  const frames::Ring<double>& ft = stats->ft;
  std::size_t count = 0;
  double sum = 0;
  // Walks back from the newest frame and includes the one that reaches the span: for 50 ms and
  // frames of 20 ms the sums are 20, 40, 60, so three frames are taken.
  while (count < ft.size() && sum < span_ms) {
    sum += ft[ft.size() - 1 - count];
    ++count;
  }
  window.ft.clear();
  for (std::size_t i = ft.size() - count; i < ft.size(); ++i) window.ft.push_back(ft[i]);
  copy_newest(stats->gb, count, window.gb);
  copy_newest(stats->cb, count, window.cb);
  copy_newest(stats->cw, count, window.cw);
}

base::Json micro_spikes(const frames::FrameHub& hub, frames::FrameSeries& window) {
  newest_frames_spanning(hub, kMicroWindowMs, window);
  if (window.ft.size() < kMicroLeastFrames) return nullptr;
  return frames::detect_spikes(window.ft, window.gb, window.cb, window.cw);
}

}  // namespace vq::engine
