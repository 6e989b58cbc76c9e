// The overlay's window paints when the engine hands it new rows, not on a timer: between ticks it
// rests. A page that fetches its picture keeps the timer going, so the picture it is sent stays fresh,
// and so does a drag, whose end is saved at once.
#include "overlay/overlay_window.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "base/json_lookup.h"
#include "eventually.h"
#include "overlay/overlay_settings.h"
#include "overlay/overlay_state.h"
#include "timer_paints.h"

namespace vq::overlay {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

using timer_probe::timer_paint_comes;
using timer_probe::timer_paints_per_second;

TEST(OverlayWindow, ShownItRestsBetweenRepaintsWhileAFetchedPictureOrADragKeepsItsTimer) {
  const fs::path dir = fs::temp_directory_path() / "vq_overlay_window_test";
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::atomic<double> clock{100};
  OverlayHooks hooks;
  hooks.now = [&clock] { return clock.load(); };
  const auto state =
      std::make_shared<OverlayState>(std::make_shared<common::LiveView>(dir / "ajustes.json"), hooks);
  publish_overlay_state(state);
  state->enabled.store(true);
  *state->rows.lock() = {OverlayRow{"fps", "FPS", "—", "", "gray"}};
  ASSERT_TRUE(start_overlay_window(state));
  const std::wstring title(kOverlayTitle.begin(), kOverlayTitle.end());
  const HWND window = FindWindowW(nullptr, title.c_str());
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(test::eventually([&] { return IsWindowVisible(window) != FALSE; }));

  EXPECT_EQ(timer_paints_per_second(window), 0);

  // New rows come with a repaint: painted at once, then resting again.
  *state->rows.lock() = {OverlayRow{"fps", "FPS", "144", "", "green"}};
  repaint_overlay_window();
  EXPECT_EQ(timer_paints_per_second(window), 0);
  EXPECT_TRUE(IsWindowVisible(window));

  mark_fetched(*state);
  repaint_overlay_window();
  EXPECT_TRUE(timer_paint_comes(window));

  // The page stopped fetching: the next timer paint finds out and rests.
  clock.store(clock.load() + 10);
  EXPECT_TRUE(test::eventually([&] { return timer_paints_per_second(window) == 0; }));

  // Being placed, the resting panel takes a drag from the mouse alone: the press starts the timer, and
  // the release saves the new place with no other wake.
  state->moving.store(true);
  repaint_overlay_window();
  ASSERT_TRUE(
      test::eventually([&] { return (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TRANSPARENT) == 0; }));
  EXPECT_EQ(timer_paints_per_second(window), 0);
  const base::Json placed = overlay_config(*state);
  const double placed_x = base::json_get_double(placed, "x", 0);
  const double placed_y = base::json_get_double(placed, "y", 0);
  POINT cursor{};
  ASSERT_TRUE(GetCursorPos(&cursor));
  PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  EXPECT_TRUE(timer_paint_comes(window));
  ASSERT_TRUE(SetCursorPos(cursor.x + 40, cursor.y + 30));
  PostMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, 0);
  PostMessageW(window, WM_LBUTTONUP, 0, 0);
  double saved_x = placed_x;
  double saved_y = placed_y;
  test::eventually([&] {
    const base::Json config = overlay_config(*state);
    saved_x = base::json_get_double(config, "x", 0);
    saved_y = base::json_get_double(config, "y", 0);
    return saved_x != placed_x && saved_y != placed_y;
  });
  EXPECT_GT(saved_x, placed_x);
  EXPECT_GT(saved_y, placed_y);
  EXPECT_EQ(timer_paints_per_second(window), 0);
  state->moving.store(false);
  state->enabled.store(false);
  repaint_overlay_window();
  publish_overlay_state(nullptr);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vq::overlay
