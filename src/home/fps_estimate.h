// The frame rate this PC should reach in the game, from its processor and graphics card scores, the
// game's display and render scale, and the calibration the player's own captures gave.
#pragma once

#include "base/json.h"

namespace vq::home {

// The game display {w, h}: the analysis's own when it has one, else the primary display's size.
base::Json game_display_of(const base::Json& info);

// The render scale in percent from the game's settings entries; 100 when they give none.
double render_scale_of(const base::Json& info);

// {low, high, mid, limit, render}, or null when either part's score or the display width is unknown.
base::Json fps_estimate(const base::Json& info);

}  // namespace vq::home
