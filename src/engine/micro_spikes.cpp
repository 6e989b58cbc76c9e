#include "engine/micro_spikes.h"

#include <cmath>

#include "frames/spike_detector.h"

namespace vq::engine {
namespace {

constexpr double kMicroWindowMs = 20'000;
constexpr std::size_t kMicroLeastFrames = 60;

std::vector<std::optional<double>> newest_optional(const frames::Ring<double>& ring, std::size_t count) {
  std::vector<std::optional<double>> series;
  series.reserve(count);
  for (double v : ring.newest_oldest_first(count)) {
    series.push_back(std::isnan(v) ? std::nullopt : std::optional<double>(v));
  }
  return series;
}

}  // namespace

frames::FrameSeries newest_frames_spanning(const frames::FrameHub& hub, double span_ms) {
  const auto stats = hub.stats.lock();
  const frames::Ring<double>& ft = stats->ft;
  std::size_t count = 0;
  double sum = 0;
  while (count < ft.size() && sum < span_ms) {
    sum += ft[ft.size() - 1 - count];
    ++count;
  }
  frames::FrameSeries window;
  window.ft = ft.newest_oldest_first(count);
  window.gb = newest_optional(stats->gb, count);
  window.cb = newest_optional(stats->cb, count);
  window.cw = newest_optional(stats->cw, count);
  return window;
}

base::Json micro_spikes(const frames::FrameHub& hub) {
  const frames::FrameSeries window = newest_frames_spanning(hub, kMicroWindowMs);
  if (window.ft.size() < kMicroLeastFrames) return nullptr;
  return frames::detect_spikes(window.ft, window.gb, window.cb, window.cw);
}

}  // namespace vq::engine
