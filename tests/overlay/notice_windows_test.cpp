// The notice and progress windows repaint often enough for what they show: a notice about thirty
// times a second, the progress card with its running seconds ten times; with nothing to show, never.
#include "overlay/notice_windows.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "eventually.h"
#include "timer_paints.h"

namespace vq::overlay {
namespace {

using namespace std::chrono_literals;

HWND wait_window(std::string_view title) {
  const std::wstring wide(title.begin(), title.end());
  HWND window = nullptr;
  test::eventually([&] { return (window = FindWindowW(nullptr, wide.c_str())) != nullptr; });
  return window;
}

// The timer paints of the titled window in one second.
int timer_paints_per_second(std::string_view title) {
  const HWND window = wait_window(title);
  if (window == nullptr) return -1;
  return timer_probe::timer_paints_per_second(window);
}

TEST(NoticeWindows, ANoticeRepaintsAboutThirtyTimesASecondAndTheProgressCardTen) {
  // Lower bounds with room for a busy machine: four paints a second would be far too few.
  push_notice(Notice{"Prueba", {"Una línea"}, 0xFFFFB627, 3.0F});
  EXPECT_GE(timer_paints_per_second(kNoticeTitle), 12);

  show_progress_notice(ProgressNotice{"ANALIZANDO", "Mide el juego", 0xFF5EC8FF});
  const int progress = timer_paints_per_second(kProgressTitle);
  EXPECT_GE(progress, 5);
  EXPECT_LE(progress, 12);
  show_progress_notice(std::nullopt);
}

TEST(NoticeWindows, WithNothingToShowTheWindowRestsAndANewNoticeWakesIt) {
  push_notice(Notice{"Prueba breve", {"Una línea"}, 0xFFFFB627, 0.2F});
  const HWND window = wait_window(kNoticeTitle);
  ASSERT_NE(window, nullptr);
  // Shown behind any notice still on screen, then gone: nothing waits behind it.
  ASSERT_TRUE(test::eventually([&] { return IsWindowVisible(window) != FALSE; }));
  ASSERT_TRUE(test::eventually([&] { return IsWindowVisible(window) == FALSE; }));
  EXPECT_EQ(timer_paints_per_second(kNoticeTitle), 0);

  push_notice(Notice{"Otra", {"Otra línea"}, 0xFFFFB627, 2.0F});
  EXPECT_GE(timer_paints_per_second(kNoticeTitle), 12);
}

}  // namespace
}  // namespace vq::overlay
