// What the tick makes of its readings: the causes of stutters, the alerts, the live-event list with
// its beep, and the feeds of the recorder.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/json.h"
#include "engine/hitch_match.h"
#include "engine/processor_times.h"
#include "engine/tick.h"
#include "frames/frame_stats.h"
#include "verdict/cause_history.h"

namespace vq::engine {

struct EngineState;

// pid → percent of the whole processor.
using CpuPercentTable = std::unordered_map<std::uint32_t, double>;

struct FeedState {
  base::Json live_events = base::Json::array();  // {t, kind, level, text}, oldest first, at most 30
  double last_beep = 0;                          // Unix seconds of the last beep
  std::vector<frames::Hitch> hitches;            // taken by this tick's event intake for the cause step
  verdict::CauseHistory causes;
  // pid → average CPU percent of that process, which later ticks compare their readings with (the
  // clock averages sit beside the sensor summary they go into).
  CpuPercentTable cpu_averages;
  ProcessorTimeSums processor_times;  // the previous full tick's sums, for the DPC share
  HitchTracker hitch_tracker;
};

// Appends an event of the tick to the live-event list and sounds the beep when the user wants it.
void alert_beep_on_hitch(EngineState& state, std::string_view kind, std::string_view level,
                         std::string_view text, double now);

// The body of a beep thread: one low tone for a stutter, two high ones for anything else.
void play_alert_beep(bool stutter);

// Full-path steps, in the tick's order.
void stutter_cause_step(EngineState& state, const Tick& tick, base::Json& snapshot);
void alerts_step(EngineState& state, const Tick& tick, base::Json& snapshot);
void recording_feed_step(EngineState& state, const Tick& tick, base::Json& snapshot);

// What the running recording's sample is built from: the snapshot so far, with this tick's light-mode
// and overlay flags, which the snapshot itself only gets in its last blocks. The overlay counts as
// used when the player switched it on, not while it is only placed or its picture fetched.
base::Json recording_sample_input(const Tick& tick, const base::Json& snapshot);

}  // namespace vq::engine
