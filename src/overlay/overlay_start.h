// Making the overlay at start-up: the state with its hotkey, the saved configuration, the window and
// the shown flag; and the toggle that the tray and the hotkey run.
#pragma once

#include <functional>

#include "common/live_view.h"
#include "overlay/overlay_state.h"

namespace vq::overlay {

inline constexpr std::string_view kOverlayHotkeyLabel = "overlay";

// Publishes the one state and starts its window and hotkey. `english` tells whether the pages asked
// for English.
SharedOverlayState start_overlay(const common::SharedLiveView& view, std::function<bool()> english);

// Switches the overlay on or off when it exists.
void toggle_shared_overlay();

}  // namespace vq::overlay
