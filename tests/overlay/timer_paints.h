// How often a window paints on its timer: the WM_TIMER messages its thread takes in a second, and
// whether it takes one at all.
#pragma once

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "eventually.h"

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

inline HHOOK watch_timer_paints(HWND window) {
  timer_detail::watched = window;
  timer_detail::paints = 0;
  return SetWindowsHookExW(WH_GETMESSAGE, timer_detail::count, nullptr,
                           GetWindowThreadProcessId(window, nullptr));
}

// Counted over the time the watch actually lasted, which a busy machine may stretch past the second
// asked for. -1 when the window's thread cannot be watched.
inline int timer_paints_per_second(HWND window) {
  const HHOOK hook = watch_timer_paints(window);
  if (hook == nullptr) return -1;
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  UnhookWindowsHookEx(hook);
  const std::chrono::duration<double> watched = std::chrono::steady_clock::now() - start;
  const int paints = timer_detail::paints.load();
  // A paint, however long the watch lasted, is never read as none.
  return paints == 0 ? 0 : std::max(1, static_cast<int>(std::lround(paints / watched.count())));
}

// Whether the window's thread takes a WM_TIMER message, however long a busy machine makes it wait.
inline bool timer_paint_comes(HWND window) {
  const HHOOK hook = watch_timer_paints(window);
  if (hook == nullptr) return false;
  const bool came = test::eventually([] { return timer_detail::paints.load() >= 1; });
  UnhookWindowsHookEx(hook);
  return came;
}

}  // namespace vq::overlay::timer_probe
