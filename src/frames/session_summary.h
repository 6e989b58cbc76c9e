// The summary of every frame since the statistics were last reset, from the whole-capture histogram.
#pragma once

#include "base/json.h"
#include "frames/frame_stats.h"

namespace vq::frames {

// {frames, duration, stutters, hitches[, low01/low1, avg]} or null without frames. Rebuilt at most every
// 5 s; call with the stats lock held.
base::Json session_summary(FrameStats& stats, double now);

}  // namespace vq::frames
