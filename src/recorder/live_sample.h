// One sample per engine tick of a running recording: its readings, events and the duration stop.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "base/json.h"
#include "recorder/recorder.h"

namespace vq::recorder {

// The most background processes a sample lists.
inline constexpr std::size_t kMaxBackgroundTop = 6;

// Appends one sample built from the tick object to the running recording, turns the tick's yellow
// and red alerts and GPU clock-limit reasons into events (a repeat within 5 s is not one), and
// saves the recording when its set duration is reached. Nothing before the recording's start.
void build_live_sample(Recorder& recorder, const base::Json& tick);

// The next background-process item of the tick's `top` list from `position` on, skipping the
// game's own entry, while `remaining` allows; nothing at the end.
std::optional<base::Json> top_processes(const base::Json& top, std::size_t& position,
                                        std::string_view game_lower, std::size_t& remaining);

// The repeat key of an alert text: every number, decimals included, made one "#".
std::string alert_memory_key(std::string_view text);

}  // namespace vq::recorder
