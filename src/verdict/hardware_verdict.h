// The hardware side of a capture's verdict: which part held the frame rate back, whether the memory
// is set up badly or too small, whether the graphics memory filled up and whether the PC overheated,
// each with one piece of advice.
#pragma once

#include <optional>

#include "base/json.h"
#include "verdict/capture_verdict.h"

namespace vq::verdict {

// What the capture's statistics and the other rules of the verdict measured. A rate or size of 0
// counts as not measured.
struct HardwareMeasures {
  std::optional<double> gpu_bound_pct;  // share of frames in which the card was busy the whole frame
  bool cap_explained = false;           // an FPS cap explains the frame rate
  std::optional<double> fps_avg;
  std::optional<double> max_hz;   // the monitor's refresh rate
  std::optional<double> gpu_fps;  // what the card alone could sustain: 1000 / its busy time
  std::optional<double> vram_total_gb;
};

// The list of hardware findings {level, title, text, upgrade}, empty when nothing was found.
// `context` and `sensor_stats` are the capture's own objects; of `background` (the background-load
// object of the verdict, or null) only `avg` and `ram_top` are read.
base::Json hardware_balance_verdict(const base::Json& context, const base::Json& sensor_stats,
                                    const HardwareMeasures& measures, const base::Json& background);

// The same, as the capture verdict hands the rule its inputs.
base::Json hardware_verdict_rule(const HardwareVerdictInputs& inputs);

}  // namespace vq::verdict
