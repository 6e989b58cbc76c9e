// The engine's list of recent live events and when one of them sounds the alert beep.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/json.h"

namespace vq::engine {

struct FeedState;

inline constexpr std::size_t kMaxLiveEvents = 30;
inline constexpr double kDefaultBeepCooldownSecs = 4;

// What the beep depends on besides the event itself.
struct BeepWish {
  bool beep_on = false;       // the user's `alert_beep`
  bool game_watched = false;  // the engine follows a game
  double cooldown = kDefaultBeepCooldownSecs;
};

// The configuration's `alert_beep_cooldown` when it is a number, else the default.
double beep_cooldown(const base::Json& config);

// Appends {t, kind, level, text} to the live-event list, dropping the oldest beyond kMaxLiveEvents,
// and says whether this event beeps: not for notes ("info"), only while the user wants it and a
// game is watched, and not within the cooldown of the last beep. A beep is remembered as the last.
bool take_live_event(FeedState& feeds, std::string_view kind, std::string_view level, std::string_view text,
                     double now, const BeepWish& wish);

}  // namespace vq::engine
