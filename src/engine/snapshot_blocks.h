// The blocks of the full snapshot that gather what other parts of the program hold: the events of
// the tick, the frames object with its additions, the process and streaming rows, the game server,
// the sensor summary, and the tail of spike-test, light-mode, poller, overlay and app blocks.
#pragma once

#include "base/json.h"
#include "engine/tick.h"

namespace vq::engine {

struct EngineState;

struct BlockState {
  base::Json streaming = nullptr;  // the streaming cache
  base::Json suite = nullptr;      // the last footprint of the program's own processes
  base::Json pollers = base::Json::array();
};

// Takes the frame statistics' hitch and event queues and the live view's inbox.
void event_intake_step(EngineState& state, const Tick& tick);

// `fps` with its additions, `top`, `gpu_top`, `streaming`, `server`, the sensor summary, the DPC share
// and the live-boost tail.
void frame_blocks_step(EngineState& state, const Tick& tick, base::Json& snapshot, base::Json fps);

// `suite`, `micro`, `spiketest`, `light`, `need`, `pollers`, `interf`, `overlay`, `ov`, `app`.
void tail_blocks_step(EngineState& state, const Tick& tick, base::Json& snapshot);

}  // namespace vq::engine
