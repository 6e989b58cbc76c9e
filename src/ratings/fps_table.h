// The estimated-FPS table: five graphics-quality presets by four upscaler modes at the usual
// monitor resolutions and the user's own, with the recommended cell and advice lines.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/json.h"
#include "ratings/fps_model.h"

namespace vq::ratings {

struct FpsTableRequest {
  double cpu_score = 0;
  double gpu_score = 0;
  std::string gpu_name;
  std::int64_t width = 0;  // 0 when the monitor is not known
  std::optional<std::int64_t> height;
  std::optional<double> refresh_hz;
  std::optional<base::Json> memory;  // a memory rating
  Calibration calibration;
};

// {goal, cpu_fps, upscaler, rows, qualities, best, tips, note}.
base::Json fps_table(const FpsTableRequest& request);

}  // namespace vq::ratings
