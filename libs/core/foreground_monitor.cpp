#include "core/foreground_monitor.h"

#include <windows.h>

namespace vq::core {

std::optional<ScreenRect> foreground_work_area_of(std::uint32_t pid) {
  if (pid == 0) return std::nullopt;
  const HWND window = GetForegroundWindow();
  if (window == nullptr) return std::nullopt;
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != pid) return std::nullopt;
  const HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (monitor == nullptr || !GetMonitorInfoW(monitor, &info)) return std::nullopt;
  return ScreenRect{info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
}

}  // namespace vq::core
