// The last blocks of the full snapshot before the backend's keys: the spike window, the spike test,
// light mode, the sampling plan, the other polling apps, the overlay and the measured application.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "base/json.h"
#include "engine/game_targets.h"
#include "engine/tick.h"
#include "frames/frame_stats.h"

namespace vq::engine {

struct TailState {
  base::Json pollers = base::Json::array();  // the apps found at the last refresh
  double pollers_refreshed_at = 0;
  std::map<std::uint32_t, std::string> suite_processes;  // pid → the program's own app
  double suite_refreshed_at = 0;
  frames::FrameSeries micro_window;  // the spike window's storage, kept from one tick to the next
};

// {on, active} of light mode and the plan as `need`.
base::Json light_block(const Tick& tick);
base::Json need_block(const SamplingPlan& plan);

// The application measured in the foreground: {running: false} while a game runs or none is.
base::Json app_block(const TargetState& targets);

}  // namespace vq::engine
