#include "core/desktop.h"

#include <windows.h>

#include <atomic>

#include "core/wide.h"

namespace vq::core {
namespace {

std::atomic<HWND> tray_window{nullptr};

BOOL CALLBACK collect_titled_windows_proc(HWND window, LPARAM parameter) {
  auto& pids = *reinterpret_cast<std::set<std::uint32_t>*>(parameter);
  RECT rect{};
  if (!IsWindowVisible(window) || GetWindowTextLengthW(window) <= 0 || !GetWindowRect(window, &rect) ||
      rect.right - rect.left <= 1 || rect.bottom - rect.top <= 1) {
    return TRUE;
  }
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid != 0) pids.insert(pid);
  return TRUE;
}

}  // namespace

std::optional<std::uint32_t> foreground_pid() {
  const HWND window = GetForegroundWindow();
  if (window == nullptr) return std::nullopt;
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid == 0) return std::nullopt;
  return pid;
}

std::string foreground_window_title() {
  const HWND window = GetForegroundWindow();
  if (window == nullptr) return {};
  wchar_t title[256] = {};
  const int length = GetWindowTextW(window, title, 256);
  return from_wide(std::wstring_view(title, length > 0 ? static_cast<std::size_t>(length) : 0));
}

std::set<std::uint32_t> titled_window_pids() {
  std::set<std::uint32_t> pids;
  EnumWindows(collect_titled_windows_proc, reinterpret_cast<LPARAM>(&pids));
  return pids;
}

void message_box(std::string_view text, std::string_view caption) {
  MessageBoxW(nullptr, to_wide(text).c_str(), to_wide(caption).c_str(), MB_OK | MB_ICONINFORMATION);
}

int ask_uninstall(std::string_view caption, std::string_view question, bool with_cancel) {
  const UINT flags =
      MB_TOPMOST | MB_SETFOREGROUND | MB_ICONQUESTION | (with_cancel ? MB_YESNOCANCEL : MB_YESNO);
  return MessageBoxW(nullptr, to_wide(question).c_str(), to_wide(caption).c_str(), flags);
}

void publish_tray_window(WindowHandle window) { tray_window.store(static_cast<HWND>(window)); }

void close_tray() {
  if (const HWND window = tray_window.load()) PostMessageW(window, WM_CLOSE, 0, 0);
}

}  // namespace vq::core
