// What one tick of the engine decided before its steps run: the time, the tick's number, who is
// watching and the sampling plan that follows from it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frames/spike_test.h"

namespace vq::engine {

// The six kinds of work a tick may do; published as the snapshot's `need`.
struct SamplingPlan {
  bool frames = false;  // keep a frame capture running
  bool cpu = false;     // CPU readings
  bool temp = false;    // CPU temperature
  bool gpu = false;     // GPU readings
  bool procs = false;   // process table and GPU process rows
  bool net = false;     // network probes and ping monitors

  bool any() const { return frames || cpu || temp || gpu || procs || net; }
  bool operator==(const SamplingPlan&) const = default;
};

// What decides the plan, read at the start of a tick.
struct Watchers {
  bool ui_recent = false;  // the page polled within the last 7 s
  bool forced = false;     // a recording runs, or match analysis is on while a game runs
  bool spike_test_running = false;
  bool overlay_visible = false;
  std::vector<std::string> overlay_items;  // the overlay's `items`, when it is shown
  bool alert_beep = false;                 // the hitch beep is on and a game runs
  // The page still polls at its own pace while a capture runs: a section other than En vivo asks only
  // every 15 s, and the capture is kept across those gaps rather than started anew at each poll.
  bool page_keeps_capture = false;
  // An armed DLSS measurement waits for the play of the game that runs.
  bool dlss_measurement = false;
};

SamplingPlan sampling_plan(const Watchers& watchers);

// The flags that one overlay item asks for; items outside the catalogue ask for nothing.
SamplingPlan overlay_item_plan(std::string_view item);

struct Tick {
  std::uint64_t n = 0;  // counts every tick, full or short, from 0
  double now = 0;       // Unix seconds at the start of the tick
  bool ui_recent = false;
  bool live_tab = false;         // the last poll, within 7 s, was of the live tab
  bool overlay_visible = false;  // on, being placed, or its picture fetched lately: worth feeding
  bool overlay_on = false;       // the player switched it on (the `on` of the snapshot's `overlay`)
  bool recording = false;
  bool alert_beep = false;
  SamplingPlan plan;
  frames::SpikeTestPauses spike;  // what the spike test pauses in this tick (full path only)
  bool light_on = false;          // the preference `light_play`
  bool light_active = false;      // light mode in force: a game, not the live tab, no spike phase
  bool sensors_sampled = false;   // the sensor step sampled afresh rather than reusing its last object

  bool active() const { return plan.any(); }
};

}  // namespace vq::engine
