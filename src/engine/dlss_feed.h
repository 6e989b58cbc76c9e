// The DLSS measurement's share of the full tick.
#pragma once

#include "base/json.h"
#include "engine/engine_state.h"

namespace vq::engine {

// Hands the game's GPU and this tick's new frames to the DLSS measurement of play.
void dlss_feed_step(EngineState& state, const base::Json& snapshot);

}  // namespace vq::engine
