#include "core/window_state.h"

#include <windows.h>

#include <vector>

namespace vq::core {
namespace {

struct PidWindows {
  DWORD pid = 0;
  std::vector<HWND> windows;
};

BOOL CALLBACK collect_pid_windows_proc(HWND window, LPARAM parameter) {
  auto& record = *reinterpret_cast<PidWindows*>(parameter);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid == record.pid && IsWindowVisible(window)) record.windows.push_back(window);
  return TRUE;
}

}  // namespace

std::size_t post_close_to_windows(std::uint32_t pid) {
  PidWindows record{pid, {}};
  EnumWindows(collect_pid_windows_proc, reinterpret_cast<LPARAM>(&record));
  for (const HWND window : record.windows) PostMessageW(window, WM_CLOSE, 0, 0);
  return record.windows.size();
}

void hide_window(WindowHandle window) { ShowWindow(static_cast<HWND>(window), SW_HIDE); }

bool window_shown(WindowHandle window) {
  const auto handle = static_cast<HWND>(window);
  return IsWindowVisible(handle) != FALSE && IsIconic(handle) == FALSE;
}

void post_close(WindowHandle window) { PostMessageW(static_cast<HWND>(window), WM_CLOSE, 0, 0); }

}  // namespace vq::core
