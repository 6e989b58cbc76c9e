// The keys every snapshot carries last: the game-mode features, the recorder and its hotkey, the
// preferences, the recent events, the rights, the time, the build and the overlay window.
#pragma once

#include "base/json.h"

namespace vq::engine {

struct EngineState;

// Sets `play`, `rec`, `prefs`, `events`, `admin`, `time`, `engine` and `overlay` on the snapshot.
void backend_tick_status(EngineState& state, base::Json& snapshot);

}  // namespace vq::engine
