// What each tick tells the overlay and takes from it: whether it is watched, the items it needs, the
// measured process, the spike test's pause, and the rows published as `ov`.
#pragma once

#include <string>
#include <vector>

#include "base/json.h"
#include "engine/engine_state.h"
#include "engine/tick.h"

namespace vq::engine {

// The overlay is watched when it is switched on or its picture was fetched within 6 s.
void overlay_watch_step(Tick& tick);

// The configured items, for the sampling plan; none before the overlay exists.
std::vector<std::string> overlay_plan_items();

// The overlay is switched on or its picture was fetched within 10 s, and one of its items is a GPU
// engine's: "gpu3d", "gpuenc" or "gpudec".
bool overlay_shows_gpu_engines();

// Sets `overlay` and `ov` (right after `overlay`) on the full snapshot, which by then carries the back
// end's status too, and hands the rows to the window.
void overlay_feed_step(EngineState& state, const Tick& tick, base::Json& snapshot);

}  // namespace vq::engine
