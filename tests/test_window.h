// A test program that doubles as another app with a window: started again as "--vq-window TAG" it
// shows a window of its own, without taking the foreground, that closes when asked unless TAG begins
// with "stays" (an app with unsaved work that keeps its window).
#pragma once

#include <windows.h>

#include <cstdlib>
#include <string>

namespace vq::test {

inline constexpr const char* kWindowVerb = "--vq-window";

namespace detail {

inline bool g_window_stays = false;

inline LRESULT CALLBACK test_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CLOSE && g_window_stays) return 0;
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace detail

// Shows the window and runs until it is destroyed, then ends the process.
[[noreturn]] inline void run_test_window(const std::string& tag) {
  detail::g_window_stays = tag.starts_with("stays");
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = detail::test_window_proc;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = L"VqTestAppWindow";
  RegisterClassW(&window_class);
  const HWND window =
      CreateWindowExW(WS_EX_NOACTIVATE, window_class.lpszClassName, L"Notas sin guardar", WS_OVERLAPPEDWINDOW,
                      40, 40, 300, 200, nullptr, nullptr, window_class.hInstance, nullptr);
  ShowWindow(window, SW_SHOWNOACTIVATE);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  std::_Exit(0);
}

}  // namespace vq::test
