// The latency of a capture: the input lag per frame (PC Latency), its worst peaks, and the render
// queue from the start of a frame to its display; explained by the game's settings, a saturated
// graphics card and frames passing through the Windows compositor.
#pragma once

#include "verdict/cap_findings.h"
#include "verdict/verdict_inputs.h"

namespace vq::verdict {

void latency_rules(VerdictLists& lists, const VerdictInputs& inputs, const VerdictBasis& basis,
                   const GameFlags& flags, const LimiterOutcome& limiter);

}  // namespace vq::verdict
