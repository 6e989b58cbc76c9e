// The tick's feed of the match store: while match analysis is on, every tick hands the store the
// game's state, and a detected game keeps the engine on its full one-second tick.
#pragma once

#include "base/json.h"

namespace vq::engine {

struct EngineState;

// Whether the engine must run its full tick for the match store: analysis is on and a game runs.
bool match_tracking_wanted(EngineState& state);

// The full tick's feed, once the snapshot holds its `time`; adds no key.
void match_feed_step(EngineState& state, const base::Json& snapshot);

// The short tick's feed: no game is detected, so the store is told only whether the game runs.
void short_tick_match_feed(EngineState& state);

}  // namespace vq::engine
