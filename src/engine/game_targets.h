// The processes the engine measures: the served game while one runs, else the application in the
// foreground, and the steps of the tick that follow them.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "base/json.h"
#include "engine/tick.h"

namespace vq::engine {

struct EngineState;

// A process the engine measures.
struct CaptureTarget {
  std::string exe;                  // executable file name as the process list gives it
  std::optional<std::string> path;  // full image path, when it could be read
  base::Json info;                  // a game's catalogue object; null for a foreground application
  std::int64_t create_time = 0;     // FILETIME of the process's creation
  double detected_at = 0;           // Unix seconds when the engine took it
  std::uint32_t pid = 0;
};

struct TargetState {
  std::optional<CaptureTarget> game;
  std::optional<CaptureTarget> foreground;
  std::map<std::uint32_t, double> no_frames;  // pid → Unix seconds before which it is not taken again
  bool foreground_pending = false;
  std::uint32_t foreground_pending_pid = 0;
  double last_foreground_check = 0;
  bool bf6_present = false;
  double last_bf6_check = -1e9;
  bool ea_anticheat_running = false;
};

// The pid the tick measures: the game's, else the foreground application's, else 0.
std::uint32_t measured_pid(const TargetState& targets);

// Game detection and its transitions; runs on even ticks, before the active-state check.
void detect_game(EngineState& state, const Tick& tick);

// Keeps the network trace ready for Battlefield 6; runs right after detection.
void bf6_step(EngineState& state, const Tick& tick);

// Full ticks while no game runs: measures the application in the foreground.
void foreground_app_step(EngineState& state, const Tick& tick);

// Forgets the foreground application without a log line (the engine turned inactive).
void drop_foreground_target(EngineState& state);

}  // namespace vq::engine
