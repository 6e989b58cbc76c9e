#include "frames/frames_snapshot.h"

#include <algorithm>

#include "frames/frame_windows.h"
#include "frames/latency_summary.h"
#include "frames/limiter_verdict.h"
#include "frames/session_summary.h"

namespace vq::frames {
namespace {

using base::Json;

constexpr std::size_t kMinLiveFrames = 10;
constexpr double kLiveGapSecs = 2.5;
constexpr std::size_t kBaselineFrames = 240;
constexpr std::size_t kSourceSamples = 240;
constexpr std::size_t kPresentModeSamples = 300;
constexpr std::size_t kLowsFrames = 100;
constexpr std::size_t kSparkEntries = 100;
constexpr double kSparkWindowMs = 4'000;
constexpr double kFluencyWindowMs = 60'000;
constexpr std::size_t kFluencyMinFrames = 300;
constexpr double kFluencyFrameCeilingMs = 700;
constexpr double kStutterWindowSecs = 60;

// Everything the snapshot reads, copied under one hold of the stats lock.
struct Copies {
  FrameRings rings;
  LatencyInputs latency;
  std::vector<std::string> modes;
  double last_frame = 0;
  std::uint64_t stutters_min = 0;
  Json session;
};

Copies take_copies(FrameHub& hub, double now) {
  Copies c;
  auto s = hub.stats.lock();
  c.rings = FrameRings{s->ft.all(), s->gb.all(), s->cb.all(), s->cw.all(), s->gq.all()};
  c.latency.latency = s->latency.all();
  c.latency.sources = s->latency_src.newest_first(kSourceSamples);
  c.latency.display_latency = s->display_latency.all();
  c.latency.stretch_start = s->stretch_start;
  c.latency.last_lag_event = s->last_lag_event;
  c.modes = s->present_modes.newest_first(kPresentModeSamples);
  c.last_frame = s->last_frame;
  c.session = session_summary(*s, now);
  for (std::size_t i = 0; i < s->stutter_times.size(); ++i) {
    if (now - s->stutter_times[i] < kStutterWindowSecs) c.stutters_min += 1;
  }
  return c;
}

double fps_of(std::span<const double> window) {
  double sum = 0;
  for (double v : window) sum += v;
  return 1000 * static_cast<double>(window.size()) / sum;
}

// At most 100 points: every frame of the window, or the slowest frame of each of 100 buckets.
Json frame_time_sparkline(std::span<const double> window) {
  Json spark = Json::array();
  const std::size_t c = window.size();
  if (c <= kSparkEntries) {
    for (double v : window) spark.push_back(base::json_number(round_to(v, 2)));
    return spark;
  }
  const double step = static_cast<double>(c) / kSparkEntries;
  for (std::size_t i = 0; i < kSparkEntries; ++i) {
    const auto lo = static_cast<std::size_t>(static_cast<double>(i) * step);
    const std::size_t hi =
        std::min(c, std::max(static_cast<std::size_t>(static_cast<double>(i + 1) * step), lo + 1));
    const double slowest = *std::max_element(window.begin() + static_cast<std::ptrdiff_t>(lo),
                                             window.begin() + static_cast<std::ptrdiff_t>(hi));
    spark.push_back(base::json_number(round_to(slowest, 2)));
  }
  return spark;
}

// A low is a figure of the slowest frames, and those are never faster than the frames they are part
// of on average. The rank of the lows can step over one long frame (a spike among the newest hundred
// frames, or one heavy frame in a busy second) that the average does count: the low then stops at
// the average it stands beside, rather than reading above it.
double slowest_bound(double low, double average) { return std::min(low, average); }

// Steadiness over the last minute: the 1 % low as a share of the average.
std::optional<Json> fluency_window(std::span<const double> ft) {
  std::vector<double> kept;
  for (double v : newest(ft, duration_window(ft, kFluencyWindowMs))) {
    if (v < kFluencyFrameCeilingMs) kept.push_back(v);
  }
  if (kept.size() < kFluencyMinFrames) return std::nullopt;
  const auto lows = live_lows(kept);
  if (!lows) return std::nullopt;
  const double avg = 1000 / mean_of(kept);
  return Json{{"stab", base::json_number(slowest_bound(lows->first, avg) / avg * 100)},
              {"avg", base::json_number(avg)}};
}

void raise_event(FrameHub& hub, FrameEvent event, double now) {
  hub.stats.lock()->last_lag_event = now;
  hub.events.lock()->push_back(std::move(event));
}

}  // namespace

Json frames_snapshot(FrameHub& hub, double now) {
  Copies c = take_copies(hub, now);
  const std::vector<double>& ft = c.rings.ft;
  if (ft.size() < kMinLiveFrames || now - c.last_frame > kLiveGapSecs) {
    return Json{{"active", false}, {"session", std::move(c.session)}};
  }

  const std::span<const double> second = newest(ft, duration_window(ft, 1'000));
  const std::span<const double> ten_seconds = newest(ft, duration_window(ft, 10'000));
  const double ft_med = median_of(newest(ft, kBaselineFrames));
  hub.stats.lock()->baseline = ft_med;

  const auto lows = live_lows(second.size() >= kLowsFrames ? second : newest(ft, kLowsFrames));
  const LimiterResult limiter = limiter_verdict(c.rings, hub);
  c.latency.frames_in_second = second.size();
  LatencySummary latency = latency_summary(c.latency, now);
  if (latency.event) raise_event(hub, std::move(*latency.event), now);

  Json out = Json::object();
  out["active"] = true;
  const double fps_now = fps_of(second);
  out["now"] = base::json_number(fps_now);
  out["avg10"] = base::json_number(fps_of(ten_seconds));
  out["ft_now"] = base::json_number(mean_of(second));
  out["ft_med"] = base::json_number(ft_med);
  out["ft_spark"] = frame_time_sparkline(newest(ft, duration_window(ft, kSparkWindowMs)));
  out["bottleneck"] = limiter.bottleneck;
  out["cpu_busy_ms"] = limiter.cpu_busy_ms;
  out["cpu_wait_ms"] = limiter.cpu_wait_ms;
  out["gpu_busy_ms"] = limiter.gpu_busy_ms;
  out["gpu_queue_ms"] = limiter.gpu_queue_ms;
  out["present_mode"] = present_mode_summary(c.modes);
  out["pc_latency"] = std::move(latency.pc_latency);
  out["stutters_min"] = c.stutters_min;
  out["session"] = std::move(c.session);
  if (lows) {
    out["low1"] = base::json_number(slowest_bound(lows->first, fps_now));
    out["low01"] = base::json_number(slowest_bound(lows->second, fps_now));
  }
  if (auto fluency = fluency_window(ft)) out["flu_win"] = std::move(*fluency);
  return out;
}

}  // namespace vq::frames
