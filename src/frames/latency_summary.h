// Input-latency figures of the live snapshot, and the event raised when the latency jumps.
#pragma once

#include <optional>
#include <vector>

#include "base/json.h"
#include "frames/frame_record.h"
#include "frames/frame_stats.h"

namespace vq::frames {

struct LatencyInputs {
  std::vector<double> latency;          // oldest first
  std::vector<LatencySource> sources;   // the newest 240, newest first
  std::vector<double> display_latency;  // oldest first
  std::size_t frames_in_second = 0;     // frames of the 1-second window
  double stretch_start = 0;
  double last_lag_event = 0;
};

struct LatencySummary {
  base::Json pc_latency;            // null without latency samples
  std::optional<FrameEvent> event;  // an input-lag event due now
};

LatencySummary latency_summary(const LatencyInputs& in, double now);

// {label, level} of the most frequent of the newest present modes (given newest first).
base::Json present_mode_summary(const std::vector<std::string>& modes_newest_first);

}  // namespace vq::frames
