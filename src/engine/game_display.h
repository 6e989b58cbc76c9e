// The game, GPU and display blocks of the snapshot: the game object, the GPU process rows, the
// display the game is on, the refresh rate for the frame statistics and the base of `fps`.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "engine/tick.h"
#include "sys/displays.h"
#include "sys/gpu_process_load.h"
#include "sys/nvml.h"

namespace vq::engine {

struct EngineState;

struct DisplayState {
  base::Json gpu_top = base::Json::array();   // published as `gpu_top`
  base::Json gpu_rows = base::Json::array();  // all GPU process rows
  std::vector<sys::DisplayInfo> displays;
  std::map<std::string, std::string> adapters_by_luid;  // LUID text → adapter description
  double last_display_refresh = 0;
  std::optional<base::Json> game_display;  // the game display object
};

// The per-process GPU sampler the sensor sources opened; null without the GPU counters.
sys::GpuProcessSampler* gpu_process_sampler(EngineState& state);

// Runs `use` with the engine's own NVIDIA library, which only the engine thread touches; false,
// without the call, when the library did not load.
bool with_nvidia_state(EngineState& state, const std::function<void(sys::Nvml&)>& use);

// The GPU process rows, scaled to the card's use in this tick's sensor object; run by the process
// table step, after the sensor step sampled.
void gpu_process_rows(EngineState& state, const Tick& tick);

// Full-path steps, in the tick's order.
void game_display_step(EngineState& state, const Tick& tick);
void refresh_rate_step(EngineState& state, const Tick& tick);
base::Json fps_base(EngineState& state, const Tick& tick);

// `max_hz`, `measure`, `admin` and `time` of a full snapshot.
void display_keys_step(EngineState& state, const Tick& tick, base::Json& snapshot);

// The `game` object of a short snapshot.
base::Json short_game_object(EngineState& state, const Tick& tick);

}  // namespace vq::engine
