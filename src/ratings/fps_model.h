// The frame-time model: how many frames a processor and a graphics card reach together in the
// game, from their scores, the resolution and the render scale. Anchored on measurements of one
// reference PC; calibration factors correct it toward what a user's own captures measured.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace vq::ratings {

struct Calibration {
  double gpu = 1.0;  // divides the GPU frame time
  double cpu = 1.0;  // multiplies the CPU rate
};

// What one graphics-quality preset costs against the lowest one.
struct PresetCost {
  double cpu = 1.0;
  double gpu = 1.0;
};

// Frames per second the processor can prepare.
double cpu_rate(double cpu_score, const Calibration& calibration);
double cpu_frame_ms(double cpu_score, const Calibration& calibration, PresetCost cost = {});
// Milliseconds per frame on the card at `megapixels` of output, rendering at `scale_pct`.
double gpu_frame_ms(double gpu_score, double megapixels, double scale_pct, bool upscaler,
                    const Calibration& calibration, PresetCost cost = {});
// The frame rate when both work at once: the slower side dominates, the other still costs a little.
std::int64_t combined_fps(double gpu_ms, double cpu_ms);
// "cpu" when the processor takes longer, else "gpu".
std::string_view frame_limiter(double cpu_ms, double gpu_ms);

struct FpsEstimate {
  std::int64_t fps = 0;
  std::string limiter;
};

// The model without calibration or preset costs; the upscaler runs below a scale of 100.
FpsEstimate estimate_fps(double cpu_score, double gpu_score, double width, double height, double scale_pct);

// The number when the value is a JSON number other than zero.
std::optional<double> nonzero_number(const base::Json& value);

// "label: text" of each red or yellow item of a memory rating.
std::vector<std::string> memory_issue_lines(const base::Json& items);

}  // namespace vq::ratings
