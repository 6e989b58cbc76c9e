// The frames part of the live snapshot: FPS, frame times, lows, stutters, limiter and latency.
#pragma once

#include "base/json.h"
#include "frames/frame_stats.h"

namespace vq::frames {

// {active: true, now, avg10, …} while frames arrive, else {active: false, session}. Stores the new
// baseline and may raise an input-lag event.
base::Json frames_snapshot(FrameHub& hub, double now);

}  // namespace vq::frames
