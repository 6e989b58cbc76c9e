// The engine's side of the frame capture: which process it follows, starting and stopping it, the
// watchdog that restarts a silent capture and the status sentence shown beside the frame numbers.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "engine/game_targets.h"
#include "engine/tick.h"
#include "frames/capture_handle.h"

namespace vq::engine {

struct EngineState;

// The running capture.
struct RunningCapture {
  std::string session_name;
  std::shared_ptr<frames::CaptureHandle> status;
  std::shared_ptr<frames::CaptureStopFlag> stop;
  std::shared_ptr<frames::CaptureChild> child;
};

struct CaptureState {
  std::optional<RunningCapture> running;
  std::vector<std::string> rival_labels;
  double last_restart = 0;
  double last_rival_free = 0;
};

void start_capture(EngineState& state);
void stop_capture(EngineState& state);

// Measures another foreground application, or none.
void switch_capture_target(EngineState& state, std::optional<CaptureTarget> target);

// The watchdog and the `capture` status text of the frames object.
void capture_watchdog(EngineState& state, const Tick& tick, base::Json& fps);

}  // namespace vq::engine
