// The engine thread and what start-up opens for it.
#pragma once

#include "base/json.h"
#include "engine/engine_state.h"

namespace vq::app {

// Starts the thread that runs the engine loop for the rest of the run.
void start_engine_thread(engine::EngineStart start);

// The sensor sources the engine samples, opened once at start-up.
engine::SensorSources open_sensor_sources(const base::Json& config);

}  // namespace vq::app
