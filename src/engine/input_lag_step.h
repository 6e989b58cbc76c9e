// The input-latency chain of the live snapshot: controller, PC and display, inside `fps`.
#pragma once

#include <optional>

#include "base/json.h"

namespace vq::engine {

struct EngineState;

// Sets `fps`'s `input_lag` when the frames give a PC latency and the controller test's state exists.
void input_lag_step(EngineState& state, base::Json& fps);

// Whether the chain counts as estimated: an estimated PC latency, or a controller rate assumed.
bool input_lag_estimated(bool pc_estimated, const base::Json& chain);

}  // namespace vq::engine
