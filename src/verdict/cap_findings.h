// What held a capture's frame rate: an FPS cap (the game's, the NVIDIA panel's, or Reflex with
// V-Sync), the graphics card, the processor and game, or both in turns; and whether the frame rate
// stayed below the monitor's refresh rate.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "verdict/verdict_inputs.h"

namespace vq::verdict {

// What the game's settings and the card's maker say about latency, read once for the whole verdict.
struct GameFlags {
  bool reflex_on = false;
  bool reflex_boost = false;
  bool nvidia_gpu = false;
  std::string latency_advice;
  bool boost_advice_needed = false;
};

GameFlags game_flags(const VerdictInputs& inputs);

// One frame-rate limit known to be set while the capture was recorded.
struct FpsCap {
  std::string_view name;         // as a subject: "el juego"
  std::string_view of_name;      // after "del"/"de": "del juego"
  std::string_view description;  // what the user set, by its name in the settings
  double value = 0;
};

// The caps of the capture's context and settings, at most one of each kind, in a fixed order.
std::vector<FpsCap> capture_fps_caps(const VerdictInputs& inputs, const GameFlags& flags);

// What the block found, for the rules and the summary after it.
struct LimiterOutcome {
  bool cap_explained = false;       // a cap, known or evident, set the frame rate
  std::optional<FpsCap> capped_by;  // the cap, when it held the frame rate with margin on both sides
  std::optional<double> gpu_bound_pct;
  std::optional<double> gpu_fps;  // what the card alone would sustain, when GPU Busy was measured
  bool fps_avg_valid = false;
};

LimiterOutcome limiter_rules(VerdictLists& lists, const VerdictInputs& inputs, const VerdictBasis& basis,
                             const GameFlags& flags);

}  // namespace vq::verdict
