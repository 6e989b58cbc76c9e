// The frame-time statistics stored with every capture.
#pragma once

#include <optional>
#include <span>

#include "base/json.h"

namespace vq::recorder {

// The version of the statistics that frame_time_stats writes; captures holding another are
// recomputed when loaded.
inline constexpr int kCaptureStatsVersion = 6;

// Fewer frames than this give no statistics at all.
inline constexpr std::size_t kMinStatsFrames = 10;

// The stats object of a capture from its frame times (milliseconds, in the order they came) and the
// optional per-frame GPU-busy and input-lag series, matched to the frames by position (an empty
// series is the same as none). Null below kMinStatsFrames frames. Floats that come out infinite or
// undefined are written as null.
base::Json frame_time_stats(std::span<const double> frame_times,
                            std::span<const std::optional<double>> gpu_busy,
                            std::span<const std::optional<double>> input_lag);

// The interpolated percentile q (0 to 100) of an ascending list of at least one value.
double interpolated_percentile(std::span<const double> sorted, double q);

}  // namespace vq::recorder
