// The machine and game context a recording carries, taken when it is requested.
#pragma once

#include "base/json.h"

namespace vq::app {

struct SessionContextInputs {
  base::Json analysis_info = base::Json::object();  // the latest analysis' `info`, or {}
  base::Json gpu = base::Json::object();            // the NVIDIA library's GPU description, or {}
  base::Json machine_profile;                       // the cached machine profile, or null
  base::Json max_hz;                                // a number or null
  base::Json vram_total_gb;                         // a number or null
  bool game_running = false;
  base::Json game_process;  // the followed game process, or null
  base::Json lag_extra;     // the display chain's extra input lag, or null
};

// {cpu, gpu, ram, gpu_vendor, driver, os, max_hz, vram_total_gb, game_running, game_settings, game,
// game_exe, fps_caps, display, render, game_config_file, lag_extra}. Without an analysis the
// machine profile stands in for the processor, the graphics card and the game's display.
base::Json session_context(const SessionContextInputs& inputs);

}  // namespace vq::app
