// The spike analysis of the last 20 seconds of frames that the live page shows while it is open.
#pragma once

#include "base/json.h"
#include "frames/frame_stats.h"

namespace vq::engine {

// The newest frames whose times add up to `span_ms` (all kept frames when they never do), oldest
// first, with the three per-frame series beside them.
frames::FrameSeries newest_frames_spanning(const frames::FrameHub& hub, double span_ms);

// `detect_spikes` over the last 20 s of frames; null with fewer than 60 of them.
base::Json micro_spikes(const frames::FrameHub& hub);

}  // namespace vq::engine
