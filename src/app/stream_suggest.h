// POST /api/stream/suggest: what the streaming advice needs, gathered from the machine profile, the
// live snapshot and the request.
#pragma once

#include "base/json.h"
#include "common/live_view.h"
#include "verdict/stream_advice.h"

namespace vq::app {

// The advice's inputs from copies of the snapshot and the machine profile and the request body.
verdict::StreamInputs stream_inputs(const base::Json& snapshot, const base::Json& profile,
                                    const base::Json& body);

// The streaming advice for this PC now.
base::Json stream_suggest_inputs(common::LiveView& view, const base::Json& body);

}  // namespace vq::app
