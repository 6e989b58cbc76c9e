// What limits the frame rate over the last two seconds, and which known cap the rate sits on.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "base/json.h"
#include "frames/frame_stats.h"

namespace vq::frames {

// Copies of the per-frame rings, oldest first, all as long as `ft`; NaN where a row had no value.
struct FrameRings {
  std::vector<double> ft, gb, cb, cw, gq;
};

struct LimiterResult {
  base::Json bottleneck;
  // Means of the 2-second window; null when the series is not usable.
  base::Json cpu_busy_ms, cpu_wait_ms, gpu_busy_ms, gpu_queue_ms;
};

// Reads the hub's cap hints, V-Sync flag and refresh rate only when the cap check runs.
LimiterResult limiter_verdict(const FrameRings& rings, const FrameHub& hub);

// The known caps a rate may sit on: the analysis's hints, then the refresh rate and the automatic
// Reflex cap when V-Sync is on.
std::vector<base::Json> cap_candidates(const FrameHub& hub);

// {fps, src, known: true} when the rate has been stable for three seconds and sits on a candidate.
std::optional<base::Json> detect_frame_cap(double fps, std::span<const double> ft,
                                           const std::vector<base::Json>& candidates);

}  // namespace vq::frames
