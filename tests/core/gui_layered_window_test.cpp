#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <objidl.h>
// gdiplus.h needs the COM types of objidl.h.
#include <gdiplus.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/layered_window.h"
#include "core/layered_window_surface.h"
#include "core/overlay_panel.h"
#include "eventually.h"

namespace vq::core {
namespace {

using namespace std::chrono_literals;

HWND window_of(const LayeredHandle& handle) { return reinterpret_cast<HWND>(handle->load()); }

// Runs `body` once inside a paint of a new window and returns its result.
template <class Result>
Result in_paint(std::function<Result(LayeredContext&)> body) {
  auto promise = std::make_shared<std::promise<Result>>();
  auto done = std::make_shared<bool>(false);
  auto future = promise->get_future();
  const auto handle = start_layered_window("VQ Prueba", 1000, [=](LayeredContext& context) {
    if (*done) return;
    *done = true;
    promise->set_value(body(context));
  });
  request_layered_repaint(handle);
  EXPECT_EQ(future.wait_for(5s), std::future_status::ready);
  return future.get();
}

TEST(GuiLayeredWindow, HexColours) {
  EXPECT_EQ(parse_hex_color("#9BF00B"), 0xFF9BF00Bu);
  EXPECT_EQ(parse_hex_color("9bf00b"), 0xFF9BF00Bu);
  EXPECT_EQ(parse_hex_color("##FFB900"), 0xFFFFB900u);
  EXPECT_EQ(parse_hex_color("#80FF0000"), 0xFFFF0000u);
  EXPECT_EQ(parse_hex_color("#FF5F5F"), 0xFFFF5F5Fu);
  EXPECT_EQ(parse_hex_color("#+12"), 0xFF000012u);
  for (const char* bad : {"", "#", "+", "-", "#XYZ", "#1FFFFFFFF", "#12 34"}) {
    EXPECT_EQ(parse_hex_color(bad), 0xFFFFFFFFu) << bad;
  }
}

TEST(GuiLayeredWindow, FontKeysShareWholeTenths) {
  EXPECT_EQ(font_key({"Segoe UI Black", 13.0F, 0}), font_key({"Segoe UI Black", 13.04F, 0}));
  EXPECT_NE(font_key({"Segoe UI Black", 13.0F, 0}), font_key({"Segoe UI Black", 13.1F, 0}));
  EXPECT_EQ(font_key({"A", -3.0F, 0}).tenths, 0u);
  EXPECT_EQ(font_key({"A", std::nanf(""), 0}).tenths, 0u);
  EXPECT_EQ(font_key({"A", 1e30F, 0}).tenths, 0xFFFFFFFFu);
}

TEST(GuiLayeredWindow, ThreeWindowsOfOneClassThatNeverActivate) {
  // The windows live on after the test: their callbacks hold only what they share.
  auto paints = std::make_shared<std::array<std::atomic<int>, 3>>();
  LayeredHandle handles[3];
  for (int i = 0; i < 3; ++i) {
    handles[i] =
        start_layered_window("VQ Control Prueba", 30, [paints, i](LayeredContext&) { ++(*paints)[i]; });
    ASSERT_NE(handles[i]->load(), 0u);
  }
  for (int i = 0; i < 3; ++i) {
    const HWND window = window_of(handles[i]);
    EXPECT_TRUE(test::eventually([&] { return (*paints)[i].load() > 2; })) << i;
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    EXPECT_STREQ(name, L"VQSuiteLayered");
    const auto ex = GetWindowLongPtrW(window, GWL_EXSTYLE);
    for (const LONG_PTR bit : std::initializer_list<LONG_PTR>{
             WS_EX_NOACTIVATE, WS_EX_LAYERED, WS_EX_TOOLWINDOW, WS_EX_TRANSPARENT, WS_EX_TOPMOST}) {
      EXPECT_TRUE(ex & bit) << std::hex << bit;
    }
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_EQ(SendMessageW(window, WM_MOUSEACTIVATE, 0, 0), MA_NOACTIVATE);
  }
  set_layered_click_through(handles[0], false);
  EXPECT_FALSE(GetWindowLongPtrW(window_of(handles[0]), GWL_EXSTYLE) & WS_EX_TRANSPARENT);
  set_layered_click_through(handles[0], true);
  EXPECT_TRUE(GetWindowLongPtrW(window_of(handles[0]), GWL_EXSTYLE) & WS_EX_TRANSPARENT);
}

TEST(GuiLayeredWindow, ARestingWindowHasNoTimerPaintsUntilARepaint) {
  struct Shared {
    std::atomic<int> paints{0};
    std::atomic<int> resting_paints{0};
    std::atomic<bool> rest{true};
  };
  auto shared = std::make_shared<Shared>();
  const auto handle = start_layered_window("VQ Prueba reposo", 20, [shared](LayeredContext& context) {
    ++shared->paints;
    context.resting = shared->rest.load();
    if (context.resting) ++shared->resting_paints;
  });
  ASSERT_NE(handle->load(), 0u);
  // The first paint rests the window, and the timer stops within that paint.
  ASSERT_TRUE(test::eventually([&] { return shared->paints.load() >= 1; }));
  const int rested = shared->paints.load();
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(shared->paints.load(), rested);  // the timer rests: fifteen periods, no paint

  shared->rest = false;
  request_layered_repaint(handle);
  // The repaint, then the timer again.
  EXPECT_TRUE(test::eventually([&] { return shared->paints.load() - rested >= 5; }));

  // The first paint that reads the flag rests the window.
  const int resting_before = shared->resting_paints.load();
  shared->rest = true;
  ASSERT_TRUE(test::eventually([&] { return shared->resting_paints.load() > resting_before; }));
  const int rested_again = shared->paints.load();
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(shared->paints.load(), rested_again);
}

TEST(GuiLayeredWindow, CachedFontsMeasuresAndPictures) {
  struct Facts {
    bool same_font = false;
    bool new_font = false;
    TextSize empty;
    TextSize word;
    bool measured_once = false;
    std::size_t measures_kept = 0;
    TextSize reading;
    bool missing_once = false;
    int fallback_style = -1;
    int asked_style = -1;
  };
  const Facts facts = in_paint<Facts>([](LayeredContext& context) {
    Facts out;
    const auto a = gdip_font(context, {"Segoe UI Black", 13.0F, 0});
    out.same_font = a != nullptr && a == gdip_font(context, {"Segoe UI Black", 13.04F, 0});
    out.new_font = gdip_font(context, {"Segoe UI Black", 13.1F, 0}) != a;
    out.empty = gdip_measure_text(context, "", {"Segoe UI", 20.0F, 0});
    out.word = gdip_measure_text(context, "Grabando 60 FPS", {"Segoe UI", 20.0F, 0});
    // A text measured again comes from the cache, which changing readings never grow past its bound.
    const TextSize again = gdip_measure_text(context, "Grabando 60 FPS", {"Segoe UI", 20.0F, 0});
    out.measured_once =
        again.width == out.word.width && again.height == out.word.height && context.measures.size() == 1;
    for (int fps = 0; fps < 1500; ++fps)
      gdip_measure_text(context, std::to_string(fps), {"Segoe UI", 15.0F, 1});
    out.measures_kept = context.measures.size();
    out.reading = gdip_measure_text(context, "1499", {"Segoe UI", 15.0F, 1});
    const std::string missing = "C:\\no-existe\\imagen.png";
    out.missing_once = !gdip_load_image(context, missing) && context.images.size() == 1 &&
                       !gdip_load_image(context, missing) && context.images.size() == 1;
    INT style = -1;
    Gdiplus::DllExports::GdipGetFontStyle(
        static_cast<Gdiplus::GpFont*>(gdip_font(context, {"Familia Inexistente", 12.0F, 0})), &style);
    out.fallback_style = style;
    Gdiplus::DllExports::GdipGetFontStyle(
        static_cast<Gdiplus::GpFont*>(gdip_font(context, {"Liberation Sans", 12.0F, 2})), &style);
    out.asked_style = style;
    return out;
  });
  EXPECT_TRUE(facts.same_font);
  EXPECT_TRUE(facts.new_font);
  EXPECT_EQ(facts.empty.width, 0.0F);
  EXPECT_FLOAT_EQ(facts.empty.height, 24.0F);
  EXPECT_GT(facts.word.width, 60.0F);
  EXPECT_EQ(facts.word.width, std::ceil(facts.word.width));
  EXPECT_GE(facts.word.height, 24.0F);
  EXPECT_TRUE(facts.measured_once);
  EXPECT_GT(facts.measures_kept, 0u);
  EXPECT_LE(facts.measures_kept, 512u);
  EXPECT_GT(facts.reading.width, 20.0F);
  EXPECT_TRUE(facts.missing_once);
  EXPECT_EQ(facts.fallback_style, 1);  // bold Segoe UI (or Arial), whatever was asked
  EXPECT_EQ(facts.asked_style, 2);
}

// A panel drawn over the still parts of the last paint has the pixels of one drawn afresh, whether only
// the readings changed or the still parts too.
TEST(GuiLayeredWindow, APanelRedrawnOverItsStillPartsMatchesOneDrawnAfresh) {
  const auto picture = [](std::vector<std::string> values, bool outline) {
    PanelPicture out;
    const char* labels[] = {"FPS", "1% bajo", "Frame time", "Ping"};
    const char* units[] = {"", "FPS", "ms", "ms"};
    for (std::size_t i = 0; i < values.size(); ++i)
      out.lines.push_back({labels[i], values[i], units[i], i == 0 ? 0xFF9BF00BU : 0xFFEDF3ECU, i == 2});
    out.trace = {2.0, 2.1, 1.9, 6.5, 2.0, 2.2};
    out.outline = outline;
    return out;
  };
  const std::vector<PanelPicture> paints{
      picture({"498", "431", "2.01", "—"}, false),
      picture({"502", "440", "1.99", "—"}, false),    // the readings alone change
      picture({"1502", "440", "0.67", "21"}, false),  // wider: a new size
      picture({"1502", "440", "0.67", "21"}, true),   // the still parts change
  };
  const std::vector<int> mismatches = in_paint<std::vector<int>>([&](LayeredContext& context) {
    std::vector<int> out;
    PanelCanvas canvas;
    for (const PanelPicture& paint : paints) {
      const std::vector<Argb> kept = draw_panel(context, paint, canvas)->pixels();
      const std::vector<Argb> fresh = draw_panel(context, paint)->pixels();
      int differ = kept.size() == fresh.size() && !kept.empty() ? 0 : -1;
      for (std::size_t i = 0; differ >= 0 && i < kept.size(); ++i) differ += kept[i] != fresh[i];
      out.push_back(differ);
    }
    return out;
  });
  EXPECT_EQ(mismatches, std::vector<int>(paints.size(), 0));
}

// Paints text into a surface, presents and shows it; VQ_GUI_HOLD_MS keeps it on screen for a look.
TEST(GuiLayeredWindow, DrawsTextAndShowsWithoutActivating) {
  // An ordinary window has the focus, as the game's would.
  const HWND game = CreateWindowExW(0, L"STATIC", L"Juego", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 700, 500, 400,
                                    300, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(game, nullptr);
  // Another test's window may still be taking the focus; ask again until the game has it.
  for (int i = 0; i < 200 && GetForegroundWindow() != game; ++i) {
    SetForegroundWindow(game);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    std::this_thread::sleep_for(10ms);
  }
  const HWND before = GetForegroundWindow();
  struct Drawn {
    Argb background = 0;
    bool text_pixels = false;
    bool presented = false;
  };
  const Drawn drawn = in_paint<Drawn>([](LayeredContext& context) {
    Drawn out;
    LayeredSurface surface(420, 90);
    surface.clear(0);
    gdip_fill_rounded_rect(surface.graphics(), 0, 0, 420, 90, 14, 0xE0111814);
    gdip_draw_text(context, surface.graphics(), 18, 18, "VQ Control 144 FPS", {"Segoe UI Semibold", 36.0F, 1},
                   parse_hex_color("#9BF00B"));
    out.background = surface.pixel(2, 45);
    for (int x = 18; x < 300 && !out.text_pixels; ++x) {
      for (int y = 18; y < 70; ++y) {
        const Argb p = surface.pixel(x, y);
        if (((p >> 8) & 0xFF) > 0x80) out.text_pixels = true;  // green of the level colour
      }
    }
    out.presented = surface.present(context, {200, 200}, 255);
    show_layered(context);
    ++context.paint_count;
    return out;
  });
  EXPECT_EQ(drawn.background >> 24, 0xE0u);
  EXPECT_TRUE(drawn.text_pixels);
  EXPECT_TRUE(drawn.presented);
  EXPECT_EQ(before, game);
  EXPECT_EQ(GetForegroundWindow(), before);
  if (const char* hold = std::getenv("VQ_GUI_HOLD_MS")) {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(hold)));
  }
  DestroyWindow(game);
}

TEST(GuiLayeredWindow, DraggingWithClickThroughOffMovesAndDropsOnce) {
  struct Shared {
    std::mutex mutex;
    bool placed = false;
    std::optional<ScreenPoint> position;
    std::vector<ScreenPoint> drops;
    int paints = 0;
  };
  auto shared = std::make_shared<Shared>();
  const auto handle = start_layered_window("VQ Arrastre", 20, [shared](LayeredContext& context) {
    const std::lock_guard lock(shared->mutex);
    ++shared->paints;
    if (!shared->placed) {
      context.click_through = false;
      context.position = ScreenPoint{300, 300};
      shared->placed = true;
    }
    shared->position = context.position;
    if (context.dropped_position)
      shared->drops.push_back(*std::exchange(context.dropped_position, std::nullopt));
  });
  const HWND window = window_of(handle);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(test::eventually([&] {
    const std::lock_guard lock(shared->mutex);
    return shared->placed;
  }));
  // The window reads the cursor itself, from its own thread, and a busy display may take a moment
  // to give it the new place: the mouse moves on until the window has followed.
  const auto window_at = [&](ScreenPoint point) {
    RECT rect{};
    return GetWindowRect(window, &rect) && rect.left == point.x && rect.top == point.y;
  };
  SetCursorPos(500, 500);
  ASSERT_TRUE(test::eventually([] {
    POINT cursor{};
    return GetCursorPos(&cursor) && cursor.x == 500 && cursor.y == 500;
  }));
  SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  SetCursorPos(530, 550);
  ASSERT_TRUE(test::eventually([&] {
    SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, 0);
    return window_at({330, 350});
  }));
  SendMessageW(window, WM_LBUTTONUP, 0, 0);
  SendMessageW(window, WM_LBUTTONUP, 0, 0);  // a second release drops nothing
  const auto drop_count = [&] {
    const std::lock_guard lock(shared->mutex);
    return shared->drops.size();
  };
  ASSERT_TRUE(test::eventually([&] { return drop_count() >= 1; }));
  // Timer paints after the releases find no second drop.
  const auto paints_after = [&] {
    const std::lock_guard lock(shared->mutex);
    return shared->paints;
  };
  const int released_at = paints_after();
  ASSERT_TRUE(test::eventually([&] { return paints_after() >= released_at + 2; }));
  const std::lock_guard lock(shared->mutex);
  ASSERT_EQ(shared->drops.size(), 1u);
  EXPECT_EQ(shared->drops[0], (ScreenPoint{330, 350}));
  EXPECT_EQ(shared->position, (ScreenPoint{330, 350}));
}

TEST(GuiLayeredWindow, NoPositionNoDrag) {
  struct Shared {
    std::atomic<int> drops{0};
    std::atomic<int> paints{0};
  };
  auto shared = std::make_shared<Shared>();
  const auto handle = start_layered_window("VQ Sin posición", 20, [shared](LayeredContext& context) {
    context.click_through = false;
    if (context.dragging || context.dropped_position) ++shared->drops;
    ++shared->paints;
  });
  const HWND window = window_of(handle);
  ASSERT_NE(window, nullptr);
  // The press comes once the first paint has turned click-through off, and each step is looked at
  // by timer paints that come after it.
  const auto paints_come = [&](int more) {
    const int from = shared->paints.load();
    return test::eventually([&] { return shared->paints.load() >= from + more; });
  };
  ASSERT_TRUE(paints_come(1));
  SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, 0);
  ASSERT_TRUE(paints_come(2));
  SendMessageW(window, WM_LBUTTONUP, 0, 0);
  ASSERT_TRUE(paints_come(2));
  EXPECT_EQ(shared->drops.load(), 0);
}

}  // namespace
}  // namespace vq::core
