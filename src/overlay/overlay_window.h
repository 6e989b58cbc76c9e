// The overlay's layered window, "VQ Control Overlay": painted from the state's rows every 500 ms and
// on request, placed by the configuration's x and y, click-through unless it is being placed.
#pragma once

#include "overlay/overlay_state.h"

namespace vq::overlay {

inline constexpr std::string_view kOverlayTitle = "VQ Control Overlay";
// How long after the streaming page's last fetch the window keeps painting its picture unseen.
inline constexpr double kPaintWhilePolledSecs = 6.0;

// Starts the window once; whether it exists.
bool start_overlay_window(const SharedOverlayState& state);
void repaint_overlay_window();

}  // namespace vq::overlay
