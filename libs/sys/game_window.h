// The game's main window and the monitor it is on.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/window_handle.h"

namespace vq::sys {

// The largest visible, not minimised top-level window of the process.
std::optional<core::WindowHandle> main_window_of_pid(std::uint32_t pid);

// The device name of the monitor nearest to the window.
std::optional<std::string> window_monitor_name(core::WindowHandle window);

struct WindowCandidate {
  core::WindowHandle window = nullptr;
  bool visible = false;
  bool minimised = false;
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// The largest window of area above 0 among the visible, not minimised ones; of equal areas the
// first wins.
std::optional<core::WindowHandle> pick_main_window(std::span<const WindowCandidate> windows);

}  // namespace vq::sys
