/*
 * Turns a live event into a sound. The event goes to take_live_event together with the user's
 * wish, whether a game is followed and the cooldown, and its answer alone decides whether a
 * detached thread plays the tones.
 */
#include <string>

#include "base/json_lookup.h"
#include "core/thread.h"
#include "core/tone.h"
#include "engine/engine_state.h"
#include "engine/live_events.h"
#include "engine/live_feeds.h"

namespace vq::engine {
namespace {

struct Tone {
  std::uint32_t hz, ms;
};
constexpr Tone kStutterTone{520, 140};
constexpr Tone kOtherTone{1500, 70};  // played twice

// A preference that is missing or not a boolean counts as off.
bool user_wants_beep(common::LiveView& view) {
  const auto preferences = view.preferences.lock();
  return base::json_bool(base::json_member(*preferences, "alert_beep")) == true;
}

}  // namespace

void play_alert_beep(bool stutter) {
  if (stutter) {
    core::play_tone(kStutterTone.hz, kStutterTone.ms);
    return;
  }
  core::play_tone(kOtherTone.hz, kOtherTone.ms);
  core::play_tone(kOtherTone.hz, kOtherTone.ms);
}

// `kind` is compared while the thread's lambda is built, so the thread carries a bool and not a
// view into text that may be gone by then.
void alert_beep_on_hitch(EngineState& state, std::string_view kind, std::string_view level,
                         std::string_view text, double now) {
  const BeepWish wish{.beep_on = user_wants_beep(state.view()),
                      .game_watched = state.targets.game.has_value(),
                      .cooldown = beep_cooldown(state.start.config)};
  if (!take_live_event(state.feeds, kind, level, text, now, wish)) return;
  // The tick never waits for a tone; a thread that cannot start only loses this beep.
  core::start_detached_thread("pitido", [stutter = kind == "hitch"] { play_alert_beep(stutter); });
}

}  // namespace vq::engine
