#include "sys/game_window.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "core/wide.h"

namespace vq::sys {
namespace {

struct WindowSearch {
  DWORD pid;
  std::vector<WindowCandidate> windows;
};

BOOL CALLBACK collect_window(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<WindowSearch*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search->pid) return TRUE;
  WindowCandidate candidate;
  candidate.window = window;
  candidate.visible = IsWindowVisible(window) != FALSE;
  candidate.minimised = IsIconic(window) != FALSE;
  RECT rect{};
  if (candidate.visible && !candidate.minimised && GetWindowRect(window, &rect)) {
    candidate.left = rect.left;
    candidate.top = rect.top;
    candidate.right = rect.right;
    candidate.bottom = rect.bottom;
  }
  search->windows.push_back(candidate);
  return TRUE;
}

std::int64_t area_of(const WindowCandidate& window) {
  const std::int64_t width = std::max<std::int64_t>(0, std::int64_t{window.right} - window.left);
  const std::int64_t height = std::max<std::int64_t>(0, std::int64_t{window.bottom} - window.top);
  return width * height;
}

}  // namespace

std::optional<core::WindowHandle> pick_main_window(std::span<const WindowCandidate> windows) {
  std::optional<core::WindowHandle> best;
  std::int64_t best_area = 0;
  for (const WindowCandidate& window : windows) {
    if (!window.visible || window.minimised) continue;
    const std::int64_t area = area_of(window);
    if (area > best_area) {
      best = window.window;
      best_area = area;
    }
  }
  return best;
}

std::optional<core::WindowHandle> main_window_of_pid(std::uint32_t pid) {
  WindowSearch search{pid, {}};
  EnumWindows(collect_window, reinterpret_cast<LPARAM>(&search));
  return pick_main_window(search.windows);
}

std::optional<std::string> window_monitor_name(core::WindowHandle window) {
  HMONITOR monitor = MonitorFromWindow(static_cast<HWND>(window), MONITOR_DEFAULTTONEAREST);
  if (monitor == nullptr) return std::nullopt;
  MONITORINFOEXW info{};
  info.cbSize = sizeof(info);
  if (!GetMonitorInfoW(monitor, &info)) return std::nullopt;
  return core::from_wide_buffer(info.szDevice, std::size(info.szDevice));
}

}  // namespace vq::sys
