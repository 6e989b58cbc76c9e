// How much of the processor other programs took while the game was recorded, which ones weighed
// most, and whether programs holding much memory met a nearly full RAM.
#pragma once

#include <optional>

#include "base/json.h"
#include "verdict/verdict_inputs.h"

namespace vq::verdict {

// The capture's {avg, max, top, ram_top, cpu_limited}, or null when no sample measured the others'
// processor share.
base::Json background_rule(VerdictLists& lists, const VerdictInputs& inputs, bool cap_explained,
                           std::optional<double> gpu_bound_pct);

}  // namespace vq::verdict
