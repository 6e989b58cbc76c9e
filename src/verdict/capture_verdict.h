// The verdict of a saved capture: sorted findings with their causes and fixes, what went well, the
// hardware's part, an overall smoothness label and one summary sentence.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"

namespace vq::verdict {

// What the hardware rule is given of a capture, once the other rules have run.
struct HardwareVerdictInputs {
  const base::Json& context;
  const base::Json& sensor_stats;
  std::optional<double> gpu_bound_pct;
  bool cap_explained = false;  // an FPS cap explains the frame rate
  std::optional<double> fps_avg;
  std::optional<double> max_hz;
  std::optional<double> gpu_fps;  // the frame rate the card alone could sustain
  std::optional<double> vram_total_gb;
  const base::Json& background;
};

// The hardware findings of a capture, [{level, title, text, upgrade}, …].
using HardwareRule = std::function<base::Json(const HardwareVerdictInputs&)>;

// The fewest frames for a verdict on the frame rate; shorter captures are judged on their sensors.
inline constexpr std::size_t kMinVerdictFrames = 30;

// {level, title, text, findings, good, hardware, background, micro}; a capture of fewer than
// kMinVerdictFrames frames gets only the first five. Never fails: a missing or mistyped part only
// removes the findings that need it. Without a hardware rule the hardware list is empty.
base::Json build_session_verdict(const base::Json& capture, const HardwareRule& hardware_rule = {});

// "red" when any finding is red, else "yellow" when any is yellow, else "green".
std::string worst_level(const base::Json& findings);

// The titles of the first `limit` red or yellow findings, in list order.
std::vector<std::string> problem_titles(const base::Json& findings, std::size_t limit);

}  // namespace vq::verdict
