// Everything the engine thread owns. It is assembled at start-up, moved into the engine thread and
// touched by no other thread; what it shares sits behind the locks of the objects it points to.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "base/json.h"
#include "common/live_view.h"
#include "controller/controller_state.h"
#include "engine/capture_control.h"
#include "engine/game_display.h"
#include "engine/game_targets.h"
#include "engine/live_feeds.h"
#include "engine/sensor_sampling.h"
#include "engine/snapshot_blocks.h"
#include "engine/tail_blocks.h"
#include "frames/frame_stats.h"
#include "frames/spike_test.h"
#include "gamemode/game_session.h"
#include "matches/game_server.h"

namespace vq::engine {

// What start-up hands to the engine: the shared objects, the folders and the machine facts.
struct EngineStart {
  common::SharedLiveView view;
  std::shared_ptr<frames::FrameHub> hub;
  std::shared_ptr<frames::SpikeTest> spike_test;
  std::filesystem::path program_dir;  // holds `tools`
  std::filesystem::path data_dir;     // holds presentmon.log
  base::Json config = base::Json::object();
  bool admin = false;
  std::optional<double> start_max_hz;          // the primary display's refresh rate at start-up
  std::optional<std::string> presentmon_path;  // PresentMon in `tools`, when installed
  std::string cpu_name;
  std::optional<std::uint64_t> cpu_mhz;
  base::Json displays = base::Json::array();  // the display list at start-up
  SensorSources sensors;                      // NVML and the counter queries opened at start-up
  controller::SharedControllerState pads;     // the controller test's results; null: no input-latency chain
  gamemode::SharedGameSession gsession;       // null: no game mode
};

// The tick's own memory from one tick to the next.
struct TickMemory {
  bool active = false;  // the last tick's active value
  bool hardware_monitor_started = false;
  bool fps_active = false;       // the last full tick's `fps` had `active` = true
  bool overlay_english = false;  // the language the overlay's rows were last handed over in
};

struct EngineState {
  explicit EngineState(EngineStart start);

  EngineStart start;
  TargetState targets;
  CaptureState capture;
  SensorState sensors;
  ProcessState processes;
  DisplayState display;
  FeedState feeds;
  BlockState blocks;
  TailState tail;
  TickMemory memory;
  // The game server network diagnostics follows, set by it each tick; none while it knows none.
  std::optional<matches::GameServerNow> game_server;

  common::LiveView& view() const { return *start.view; }
  frames::FrameHub& hub() const { return *start.hub; }
};

// The body of the engine thread; never returns.
[[noreturn]] void engine_loop(EngineStart start);

}  // namespace vq::engine
