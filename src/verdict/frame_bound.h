// Which part of the PC set the frame rate of a saved capture: the graphics card, the processor,
// a frame cap or a mix, judged frame by frame from GPU Busy and CPU Busy, with its likely causes.
#pragma once

#include "base/json.h"
#include "verdict/capture_series.h"

namespace vq::verdict {

// The fewest frames with both busy times that allow a judgement.
inline constexpr std::size_t kMinJudgedFrames = 120;

// {ok: false, why} when too few frames carry both busy times; otherwise {ok, who, title, summary,
// gpu_pct, cpu_pct, wait_pct, ft_ms, cpu_ms, gpu_ms, cpu_fps, gpu_fps, flat, causes}.
base::Json frame_bound_analysis(const CaptureSeries& capture, bool english);

}  // namespace vq::verdict
