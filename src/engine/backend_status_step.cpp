// The tick's step that gathers the back end's status from its owners.
#include "base/clock.h"
#include "common/backend.h"
#include "core/hotkeys.h"
#include "engine/backend_status.h"
#include "engine/engine_state.h"
#include "engine/game_mode_step.h"
#include "overlay/overlay_settings.h"
#include "recorder/recording_lifecycle.h"

namespace vq::engine {

void backend_tick_status(EngineState& state, base::Json& snapshot) {
  common::Backend& backend = common::backend();
  BackendStatusInputs inputs;
  inputs.following_game = state.targets.game.has_value();
  // Fills `play` in place; whatever it leaves untouched keeps the defaults of PlayFeatures, which
  // mean off.
  game_mode_play_features(state, inputs.play);
  if (const auto recorder = backend.recorder.get())
    inputs.recorder_status = recorder::recorder_status(*recorder);
  // Without a registered hotkey the optional stays empty, and rec_status then writes an empty
  // text.
  if (const auto hotkey = backend.record_hotkey.get()) inputs.hotkey = core::hotkey_current(hotkey);
  // The lock is a temporary that ends with this statement, so it is not held while the snapshot is
  // built.
  inputs.hotkey_ok = backend.hotkey_result.lock()->ok;
  inputs.preferences = state.view().preferences.snapshot();
  // Only a pointer: the log must not change or go away before set_backend_status has copied its
  // events.
  inputs.event_log = &state.feeds.live_events;
  inputs.admin = state.start.admin;
  inputs.now = base::now_unix_secs();
  if (const auto overlay_state = overlay::overlay_state())
    inputs.overlay = overlay::overlay_status(*overlay_state);
  set_backend_status(snapshot, std::move(inputs));
}

}  // namespace vq::engine
