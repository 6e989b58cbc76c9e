// Showing, hiding and closing a top-level window found by another operation.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/window_handle.h"

namespace vq::core {

// Hides the window (ShowWindow with SW_HIDE).
void hide_window(WindowHandle window);

// Visible and not minimised.
bool window_shown(WindowHandle window);

// Posts WM_CLOSE; the window's owner closes it.
void post_close(WindowHandle window);

// Posts WM_CLOSE to every visible top-level window of the process, in EnumWindows order, without
// waiting; the number of windows asked.
std::size_t post_close_to_windows(std::uint32_t pid);

}  // namespace vq::core
