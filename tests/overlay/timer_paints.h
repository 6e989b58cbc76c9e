// How often a window paints on its timer: the WM_TIMER messages its thread takes in one second.
#pragma once

#include <windows.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace vq::overlay::timer_probe {

namespace timer_detail {
inline std::atomic<HWND> watched{nullptr};
inline std::atomic<int> paints{0};

inline LRESULT CALLBACK count(int code, WPARAM removal, LPARAM message) {
  const auto* msg = reinterpret_cast<const MSG*>(message);
  if (code == HC_ACTION && removal == PM_REMOVE && msg->message == WM_TIMER && msg->hwnd == watched.load())
    paints.fetch_add(1);
  return CallNextHookEx(nullptr, code, removal, message);
}
}  // namespace timer_detail

// -1 when the window's thread cannot be watched.
inline int timer_paints_per_second(HWND window) {
  timer_detail::watched = window;
  timer_detail::paints = 0;
  const HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, timer_detail::count, nullptr,
                                       GetWindowThreadProcessId(window, nullptr));
  if (hook == nullptr) return -1;
  std::this_thread::sleep_for(std::chrono::seconds(1));
  UnhookWindowsHookEx(hook);
  return timer_detail::paints.load();
}

}  // namespace vq::overlay::timer_probe
