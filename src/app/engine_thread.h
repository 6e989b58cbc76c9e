// The engine thread and what start-up opens for it.
#pragma once

#include "base/json.h"
#include "common/needed_thread.h"
#include "engine/engine_state.h"

namespace vq::app {

// Starts the thread that runs the engine loop for the rest of the run; a program whose engine cannot
// start ends, with the system's error, rather than serve a live view that never fills.
void start_engine_thread(engine::EngineStart start,
                         const common::NeededThreadStarter& starter = core::start_detached_thread_or_error,
                         const common::ProgramStop& stop = common::stop_program);

// The sensor sources the engine samples, opened once at start-up.
engine::SensorSources open_sensor_sources(const base::Json& config);

}  // namespace vq::app
