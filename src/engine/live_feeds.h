// What the tick makes of its readings: the causes of stutters, the alerts, the live-event list with
// its beep, and the feeds of the recorder.
#pragma once

#include <string_view>
#include <vector>

#include "base/json.h"
#include "engine/tick.h"
#include "frames/frame_stats.h"

namespace vq::engine {

struct EngineState;

struct FeedState {
  base::Json live_events = base::Json::array();  // {t, kind, level, text}, oldest first, at most 30
  double last_beep = 0;
  std::vector<frames::Hitch> hitches;  // taken by this tick's event intake for the cause step
};

// Appends an event of the tick to the live-event list and sounds the beep when the user wants it.
void alert_beep_on_hitch(EngineState& state, std::string_view kind, std::string_view level,
                         std::string_view text, double now);

// Full-path steps, in the tick's order.
void stutter_cause_step(EngineState& state, const Tick& tick, base::Json& snapshot);
void alerts_step(EngineState& state, const Tick& tick, base::Json& snapshot);
void recording_feed_step(EngineState& state, const Tick& tick, base::Json& snapshot);

}  // namespace vq::engine
