#include "core/window_state.h"

#include <windows.h>

namespace vq::core {

void hide_window(WindowHandle window) { ShowWindow(static_cast<HWND>(window), SW_HIDE); }

bool window_shown(WindowHandle window) {
  const auto handle = static_cast<HWND>(window);
  return IsWindowVisible(handle) != FALSE && IsIconic(handle) == FALSE;
}

void post_close(WindowHandle window) { PostMessageW(static_cast<HWND>(window), WM_CLOSE, 0, 0); }

}  // namespace vq::core
