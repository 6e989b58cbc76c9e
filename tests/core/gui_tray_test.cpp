#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "core/desktop.h"
#include "core/tray.h"
#include "eventually.h"

namespace vq::core {
namespace {

using namespace std::chrono_literals;

TrayConfig menu_config() {
  TrayConfig config;
  config.app_name = "VQ Control";
  config.tooltip = "VQ Control v2.3.107";
  config.autostart_enabled = [] { return true; };
  return config;
}

TEST(GuiTrayMenu, EntriesInOrder) {
  TrayConfig config = menu_config();
  auto entries = tray_menu_entries(config, false, {});
  const std::vector<TrayMenuEntry> expected{
      {1, "VQ Control v2.3.107", true, false, false},
      {0, "", false, false, true},
      {2, "Mostrar VQ Control", false, false, false},
      {5, "Abrir al iniciar Windows", false, true, false},
      {0, "", false, false, true},
      {9, "Salir de VQ Control", false, false, false},
  };
  EXPECT_EQ(entries, expected);

  config.overlay_enabled = [] { return true; };
  entries = tray_menu_entries(config, true, {"Mostrar el overlay en ventana", "Otra"});
  ASSERT_EQ(entries.size(), 9u);
  EXPECT_EQ(entries[2], (TrayMenuEntry{3, "Ocultar la ventana"}));
  EXPECT_EQ(entries[3], (TrayMenuEntry{4, "Overlay en el juego", false, true}));
  EXPECT_EQ(entries[4], (TrayMenuEntry{100, "Mostrar el overlay en ventana"}));
  EXPECT_EQ(entries[5], (TrayMenuEntry{101, "Otra"}));
  EXPECT_EQ(entries[6].id, 5u);
  EXPECT_EQ(entries[8].id, 9u);

  config.overlay_enabled = [] { return false; };
  config.autostart_enabled = [] { return false; };
  entries = tray_menu_entries(config, false, {});
  EXPECT_EQ(entries[3], (TrayMenuEntry{4, "Overlay en el juego", false, false}));
  EXPECT_FALSE(entries[4].checked);
}

TEST(GuiTrayMenu, FixedFieldsAreCut) {
  const std::string long_tip(200, 'x');
  EXPECT_EQ(tray_field_text(long_tip, 128).size(), 127u);
  EXPECT_EQ(tray_field_text("", 128), L"");
  EXPECT_EQ(tray_field_text("sigue funcionando", 64), L"sigue funcionando");
  EXPECT_EQ(tray_field_text(std::string(300, 'a'), 256).size(), 255u);
  EXPECT_EQ(tray_field_text("ícono", 3), L"íc");
}

TEST(GuiTrayWatcher, OneBalloonPerRunAfterTheWindowWasSeen) {
  TrayWatcher watcher;
  const auto gone = [] { return false; };
  const auto hidden = [] { return true; };
  EXPECT_FALSE(watcher.step(false, gone));  // never seen open: nothing
  EXPECT_FALSE(watcher.step(true, gone));
  EXPECT_FALSE(watcher.step(false, hidden));  // only minimised or hidden: still armed
  EXPECT_TRUE(watcher.armed);
  EXPECT_TRUE(watcher.step(false, gone));
  EXPECT_FALSE(watcher.step(true, gone));
  EXPECT_FALSE(watcher.step(false, gone));  // closed again later: nothing
}

// What the live tray's actions saw.
struct Calls {
  std::mutex mutex;
  int show = 0, hide = 0, quit = 0, toggle = 0, extra = 0;
  std::vector<bool> autostart_wanted;
  DWORD toggle_thread = 0;
  bool overlay = false;
};

using test::eventually;

TEST(GuiTrayLive, IconMenuCommandsBalloonAndClose) {
  auto calls = std::make_shared<Calls>();
  TrayConfig config;
  config.app_name = "VQ Control";
  config.tooltip = "VQ Control v2.3.107";
  config.icon_path = "C:\\no-existe\\vqcontrol_v2.ico";  // the standard icon stands in
  config.on_show = [calls] {
    const std::lock_guard l(calls->mutex);
    ++calls->show;
  };
  config.on_hide = [calls] {
    const std::lock_guard l(calls->mutex);
    ++calls->hide;
  };
  config.window_open = [] { return false; };
  config.autostart_enabled = [] { return false; };
  config.set_autostart = [calls](bool wanted) {
    const std::lock_guard l(calls->mutex);
    calls->autostart_wanted.push_back(wanted);
    return std::string("Se abrirá al iniciar Windows.");
  };
  config.on_quit = [calls] {
    const std::lock_guard l(calls->mutex);
    ++calls->quit;
  };
  config.overlay_enabled = [calls] {
    const std::lock_guard l(calls->mutex);
    return calls->overlay;
  };
  config.on_toggle_overlay = [calls] {
    const std::lock_guard l(calls->mutex);
    ++calls->toggle;
    calls->toggle_thread = GetCurrentThreadId();
  };
  tray_add_item("Mostrar el overlay en ventana", [calls] {
    const std::lock_guard l(calls->mutex);
    ++calls->extra;
  });
  tray_balloon("antes", "no se muestra");  // no window yet: only kept, then replaced

  ASSERT_TRUE(start_tray(config));
  EXPECT_FALSE(start_tray(config));  // a second start changes nothing
  ASSERT_TRUE(eventually([] { return tray_running(); }));
  const HWND window = FindWindowW(L"VQControlTray", L"VQ Control");
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(IsWindowVisible(window));

  const auto count = [calls](int Calls::*field) {
    const std::lock_guard l(calls->mutex);
    return (*calls).*field;
  };
  SendMessageW(window, WM_APP + 1, 0, WM_LBUTTONDBLCLK);
  EXPECT_TRUE(eventually([&] { return count(&Calls::show) == 1; }));

  tray_command(3);
  EXPECT_TRUE(eventually([&] { return count(&Calls::hide) == 1; }));
  tray_command(4);
  EXPECT_EQ(count(&Calls::toggle), 1);
  EXPECT_EQ(calls->toggle_thread, GetCurrentThreadId());  // the overlay switch runs where it is chosen
  tray_command(5);
  EXPECT_TRUE(eventually([&] {
    const std::lock_guard l(calls->mutex);
    return calls->autostart_wanted == std::vector<bool>{true};
  }));
  tray_command(100);
  EXPECT_TRUE(eventually([&] { return count(&Calls::extra) == 1; }));
  for (const std::uint32_t nothing : {0u, 1u, 6u, 7u, 8u, 10u, 99u, 101u}) tray_command(nothing);
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(count(&Calls::show), 1);
  EXPECT_EQ(count(&Calls::extra), 1);
  EXPECT_EQ(count(&Calls::quit), 0);

  tray_balloon("VQ Control sigue funcionando", "Cerraste la ventana, pero la app sigue en la bandeja.");

  // The menu from a right click, answered from the keyboard: up from the top wraps to "Salir".
  PostMessageW(window, WM_APP + 1, 0, WM_RBUTTONUP);
  ASSERT_TRUE(eventually([] {
    for (HWND menu = nullptr; (menu = FindWindowExW(nullptr, menu, L"#32768", nullptr)) != nullptr;) {
      if (IsWindowVisible(menu)) return true;
    }
    return false;
  }));
  if (const char* hold = std::getenv("VQ_GUI_HOLD_MS")) {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(hold)));
  }
  PostMessageW(window, WM_KEYDOWN, VK_UP, 0);
  PostMessageW(window, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_TRUE(eventually([&] { return count(&Calls::quit) == 1; }));

  close_tray();
  EXPECT_TRUE(eventually([] { return !tray_running(); }));
  // The window goes with the tray's thread, which may still be ending.
  EXPECT_TRUE(eventually([&] { return !IsWindow(window); }));
}

}  // namespace
}  // namespace vq::core
