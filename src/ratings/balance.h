// Whether a processor and a graphics card suit each other at the user's resolution: a score and
// tier for each part, the balance at native and at the current render scale, advice, the memory
// rating and the estimated-FPS table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/json.h"
#include "ratings/fps_model.h"

namespace vq::ratings {

// The request's eight keys (cpu_name, gpu_name, vram_gb, width, height, render, mem, hz) with
// the caller's values, null where missing. `calibration`, when given and truthy, corrects the
// estimate and is kept under resolutions.calibration.
base::Json balance_request(const base::Json& request, const base::Json* calibration = nullptr);

// The result without `args`; `args` holds the eight request keys.
base::Json balance_analysis(const base::Json& args, const Calibration& calibration);

// {ratio, score, label, level, limiter, severity, render, mp, fps} at one resolution and scale.
base::Json balance_verdict(double cpu_score, double gpu_score, double width, double height, double scale_pct,
                           const Calibration& calibration);

}  // namespace vq::ratings
