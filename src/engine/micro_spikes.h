// The spike analysis of the last 20 seconds of frames that the live page shows while it is open.
#pragma once

#include "base/json.h"
#include "frames/frame_stats.h"

namespace vq::engine {

// Puts into `window` the newest frames whose times add up to `span_ms` (all kept frames when they
// never do), oldest first, with the three per-frame series beside them. The window's storage is
// reused: at 500 FPS it holds about 10,000 frames, and taking that much afresh every second made the
// program's resident size swing by half a megabyte under Wine.
void newest_frames_spanning(const frames::FrameHub& hub, double span_ms, frames::FrameSeries& window);

// `detect_spikes` over the last 20 s of frames, gathered in `window`; null with fewer than 60 of them.
base::Json micro_spikes(const frames::FrameHub& hub, frames::FrameSeries& window);

}  // namespace vq::engine
