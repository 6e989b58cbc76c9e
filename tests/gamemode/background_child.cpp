// The test program doubles as a background app: "--vq-spawn MS" starts a copy of itself that sleeps
// MS milliseconds and exits at once, so the sleeper is nobody's child; "--vq-sleep MS" is that copy.
// "--vq-spawn-window TAG" likewise starts "--vq-window TAG", a copy with a window of its own, shown
// without taking the foreground, that closes when asked unless TAG begins with "stays" (an app with
// unsaved work that keeps its window).
#include <windows.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "core/data_folder.h"
#include "sys/program_start.h"

namespace {

bool g_stays = false;

LRESULT CALLBACK child_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CLOSE && g_stays) return 0;
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(window, message, wparam, lparam);
}

[[noreturn]] void run_window(const std::string& tag) {
  g_stays = tag.starts_with("stays");
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = child_window_proc;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = L"VqGameModeTestWindow";
  RegisterClassW(&window_class);
  const HWND window =
      CreateWindowExW(WS_EX_NOACTIVATE, window_class.lpszClassName, L"Notas sin guardar", WS_OVERLAPPEDWINDOW,
                      40, 40, 300, 200, nullptr, nullptr, window_class.hInstance, nullptr);
  ShowWindow(window, SW_SHOWNOACTIVATE);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  std::_Exit(0);
}

[[maybe_unused]] const bool kRunAsChild = [] {
  if (__argc < 3) return false;
  const std::string verb = __argv[1];
  if (verb == "--vq-sleep") {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::stoul(__argv[2])));
    std::_Exit(0);
  }
  if (verb == "--vq-window") run_window(__argv[2]);
  if (verb == "--vq-spawn" || verb == "--vq-spawn-window") {
    const auto self = vq::core::executable_path();
    vq::sys::start_detached_program(self, self.parent_path(),
                                    {verb == "--vq-spawn" ? "--vq-sleep" : "--vq-window", __argv[2]});
    std::_Exit(0);
  }
  return false;
}();

}  // namespace
