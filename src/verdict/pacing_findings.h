// The evenness of a capture's frame rate: frequent or rhythmic short spikes, and the 1 % low against
// the average.
#pragma once

#include "base/json.h"
#include "verdict/verdict_inputs.h"

namespace vq::verdict {

// Runs the spike detector over the capture's series and judges what it found; returns the
// detector's result as it is.
base::Json micro_spike_rule(VerdictLists& lists, const CaptureSeries& series, const base::Json& vq_active);

// A 1 % low far below the average, or the remark that the rhythm was even.
void pacing_rule(VerdictLists& lists, const VerdictBasis& basis, std::optional<double> fps_avg,
                 std::optional<double> fps_low1);

}  // namespace vq::verdict
