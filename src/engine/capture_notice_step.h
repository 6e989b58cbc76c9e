// The progress window while a capture measures the game: shown when the capture becomes active,
// hidden when it ends, goes back to waiting, the game stops or the engine turns inactive.
#pragma once

#include "engine/engine_state.h"
#include "engine/tick.h"

namespace vq::engine {

// The last of the full tick's feeds, and on every short tick.
void capture_notice_step(const EngineState& state, const Tick& tick);

}  // namespace vq::engine
