// The tick's alert step.
#include "engine/alert_rules.h"
#include "engine/engine_state.h"
#include "engine/game_display_object.h"
#include "engine/live_feeds.h"

namespace vq::engine {

void alerts_step(EngineState& state, const Tick&, base::Json& snapshot) {
  const std::optional<double> refresh_hz =
      display_max_hz(state.display.game_display, state.start.start_max_hz);
  snapshot["alerts"] = live_alerts(snapshot, refresh_hz);
}

}  // namespace vq::engine
