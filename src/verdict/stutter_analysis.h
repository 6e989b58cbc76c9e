// The stutters of a saved capture and where they came from. A frame is a stutter frame when it
// takes more than 2.5 times the moving average of the frames up to it; stutter frames close
// together make one stutter. Each stutter is put on a side (processor, graphics card or outside
// the game) from how far its busy times rose over their recent medians, and the nearest sensor
// sample and the live cause named at the time add what the PC was doing.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "base/json.h"
#include "verdict/capture_series.h"

namespace vq::verdict {

// The median of the present values at indices [from, to) of the series (past its end counts as
// absent): the upper middle value for an even count; nothing when no value is present.
std::optional<double> window_median(const std::vector<std::optional<double>>& series, std::size_t from,
                                    std::size_t to);

// {level, factor, window, low_fps, events, per_min, count_pct, time_pct, low_time_pct, var,
// astdev, by, shares, main, explain, list}.
base::Json spike_cause_analysis(const CaptureSeries& capture, bool english);

}  // namespace vq::verdict
