// Sensor sampling and the process table: what the processor, the graphics card, the memory and the
// processes do, read on the full path of the tick.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/json.h"
#include "core/processes.h"
#include "engine/tick.h"

namespace vq::engine {

struct EngineState;

// Opened at start-up and handed to the engine.
struct SensorSources {};

struct SensorState {
  std::optional<base::Json> cached;  // the last full sensor object
};

struct ProcessState {
  std::vector<core::ProcInfo> list;       // the tick's process list
  base::Json top = base::Json::array();   // the top-process rows, published as `top`
  base::Json rows = base::Json::array();  // all process rows
  double last_table_refresh = 0;
};

// Refreshes the process list: all processes, with thread ids for `thread_pid` when given.
void refresh_process_list(EngineState& state, std::optional<std::uint32_t> thread_pid);

// The sensor step: returns the object the snapshot starts as, and says in `tick` whether it sampled.
base::Json sensor_step(EngineState& state, Tick& tick);

// The process table (and the GPU process rows), when the schedule asks for it.
void process_table_step(EngineState& state, const Tick& tick);

// The program's own footprint, when the schedule asks for it.
void own_footprint_step(EngineState& state, const Tick& tick);

}  // namespace vq::engine
