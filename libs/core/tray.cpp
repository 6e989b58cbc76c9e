/*
 * Runs the notification-area icon on two detached threads that share one state object: one owns
 * the hidden window and pumps its messages, the other polls whether the app window is open. Other
 * threads reach the window by posted messages; a balloon is stored under its lock first, then a
 * message asks for it to be shown. A menu choice ends in tray_command, which starts a new thread
 * for its work, except for the overlay switch, so that slow work does not stall the message loop.
 * The configuration is stored before either thread starts and stays constant afterwards.
 */
#include "core/tray.h"

#include <windows.h>
// shellapi.h needs the types of windows.h.
#include <fmt/format.h>
#include <shellapi.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

#include "core/app_window.h"
#include "core/desktop.h"
#include "core/thread.h"
#include "core/wide.h"

namespace vq::core {
namespace {

using namespace std::chrono_literals;

constexpr UINT kIconCallback = WM_APP + 1;
constexpr UINT kShowBalloon = WM_APP + 2;
constexpr UINT kIconId = 1;
// The extra entry at index i has the id 100 + i; the fixed commands stay below 100, so one
// comparison tells the two kinds apart.
constexpr std::uint32_t kExtraBase = 100;
constexpr auto kWatchPeriod = 2s;
constexpr std::size_t kTipUnits = 128;
constexpr std::size_t kBalloonTitleUnits = 64;
constexpr std::size_t kBalloonTextUnits = 256;
// The size goes to the shell in cbSize, which tells it the structure's version; a build with
// another layout stops here.
static_assert(sizeof(NOTIFYICONDATAW) == 976);

enum Command : std::uint32_t {
  kTitle = 1,
  kShow = 2,
  kHide = 3,
  kOverlay = 4,
  kAutostart = 5,
  kQuit = 9,
};

struct Extra {
  std::string label;
  // Shared, so that a command can copy the pointer under the lock and run the action after
  // unlocking, even if the vector grows meanwhile.
  std::shared_ptr<const std::function<void()>> action;
};

struct Balloon {
  std::string title;
  std::string text;
};

struct TrayState {
  std::once_flag started;
  std::mutex config_lock;
  std::shared_ptr<const TrayConfig> config;  // written once, before the threads start
  std::mutex extras_lock;
  std::vector<Extra> extras;
  std::mutex balloon_lock;
  std::optional<Balloon> balloon;
  std::atomic<bool> window_shown{false};
  std::atomic<HWND> window{nullptr};
  // A plain integer is enough: the tray thread writes it before creating the window, and the
  // window procedure reads it on that same thread.
  UINT taskbar_created = 0;
};
// Built on first use, so tray_add_item works before start_tray.
TrayState& tray() {
  static TrayState instance;
  return instance;
}

std::shared_ptr<const TrayConfig> stored_config() {
  const std::lock_guard lock(tray().config_lock);
  return tray().config;
}

void on_new_thread(const char* name, std::function<void()> body) {
  start_detached_thread(name, std::move(body));
}

// N is deduced from the field itself. tray_field_text returns at most N - 1 units, so a 128-unit
// field takes 127 and the terminator still fits.
template <std::size_t N>
void copy_field(wchar_t (&field)[N], std::string_view text) {
  const std::wstring units = tray_field_text(text, N);
  std::copy(units.begin(), units.end(), field);
  field[units.size()] = L'\0';
}

void add_icon(HWND window, const TrayConfig& config) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof(data);
  data.hWnd = window;
  data.uID = kIconId;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = kIconCallback;
  data.hIcon = static_cast<HICON>(LoadImageW(nullptr, to_wide(config.icon_path).c_str(), IMAGE_ICON, 0, 0,
                                             LR_DEFAULTSIZE | LR_LOADFROMFILE));
  if (data.hIcon == nullptr) data.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  copy_field(data.szTip, config.tooltip);
  Shell_NotifyIconW(NIM_ADD, &data);  // fails before the taskbar exists; "TaskbarCreated" adds it then
}

void show_pending_balloon(HWND window, const TrayConfig& config) {
  std::optional<Balloon> balloon;
  {
    const std::lock_guard lock(tray().balloon_lock);
    // Taking the balloon out shows it at most once. After two quick requests, the first message
    // may already show the newer text, and the second then finds nothing.
    balloon = std::exchange(tray().balloon, std::nullopt);
  }
  if (!balloon) return;
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof(data);
  data.hWnd = window;
  data.uID = kIconId;
  // With this flag alone, the icon, its tip and its callback message stay as they are.
  data.uFlags = NIF_INFO;
  copy_field(data.szInfoTitle, tray_words(config, balloon->title));
  copy_field(data.szInfo, tray_words(config, balloon->text));
  data.dwInfoFlags = NIIF_INFO;
  Shell_NotifyIconW(NIM_MODIFY, &data);
}

// Returns copies, so the lock is not held while the labels are translated or the menu is open.
std::vector<std::string> extra_labels() {
  const std::lock_guard lock(tray().extras_lock);
  std::vector<std::string> labels;
  for (const auto& extra : tray().extras) labels.push_back(extra.label);
  return labels;
}

void show_menu(HWND window, const TrayConfig& config) {
  const HMENU menu = CreatePopupMenu();
  if (menu == nullptr) return;
  for (const auto& entry : tray_menu_entries(config, tray().window_shown.load(), extra_labels())) {
    if (entry.separator) {
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    const UINT flags = MF_STRING | (entry.grayed ? MF_GRAYED : 0U) | (entry.checked ? MF_CHECKED : 0U);
    AppendMenuW(menu, flags, entry.id, to_wide(entry.text).c_str());
  }
  POINT cursor{};
  GetCursorPos(&cursor);
  // Without the foreground, the menu would not close when the user clicks elsewhere; the empty
  // message posted after the menu completes this known pattern.
  SetForegroundWindow(window);
  // TPM_RETURNCMD makes the call return the chosen id instead of sending WM_COMMAND. A dismissed
  // menu gives 0, which tray_command ignores.
  const auto chosen = static_cast<std::uint32_t>(
      TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, window, nullptr));
  PostMessageW(window, WM_NULL, 0, 0);
  DestroyMenu(menu);
  tray_command(chosen);
}

LRESULT CALLBACK tray_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  const auto config = stored_config();
  if (message == WM_NULL || config == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  if (message == kShowBalloon) {
    show_pending_balloon(window, *config);
    return 0;
  }
  if (message == kIconCallback) {
    switch (LOWORD(lparam)) {
      case WM_RBUTTONUP:
        show_menu(window, *config);
        break;
      case WM_LBUTTONDBLCLK:
        // The window-shown flag follows within 2 s, from the watcher.
        if (config->on_show) on_new_thread("bandeja mostrar", config->on_show);
        break;
      default:
        break;
    }
    return 0;
  }
  // The number of a registered message is known only at run time, so it cannot be a case label
  // below. It arrives when the taskbar is created again, for example after Explorer restarts, and
  // the icon has to be added anew.
  if (tray().taskbar_created != 0 && message == tray().taskbar_created) {
    add_icon(window, *config);
    return 0;
  }
  switch (message) {
    case WM_DESTROY:
      tray().window.store(nullptr);
      publish_tray_window(nullptr);
      PostQuitMessage(0);
      return 0;
    // The icon is removed while its window still exists. DestroyWindow then delivers WM_DESTROY
    // before it returns, which clears the stored handle and ends the message loop.
    case WM_CLOSE: {
      NOTIFYICONDATAW data{};
      data.cbSize = sizeof(data);
      data.hWnd = window;
      data.uID = kIconId;
      Shell_NotifyIconW(NIM_DELETE, &data);
      DestroyWindow(window);
      return 0;
    }
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

void tray_thread(std::shared_ptr<const TrayConfig> config) {
  std::wstring class_name;
  // Spaces are left out of the class name: "My App" gives "MyAppTray".
  for (const wchar_t c : to_wide(config->app_name)) {
    if (c != L' ') class_name += c;
  }
  class_name += L"Tray";
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW window_class{};
  window_class.style = CS_DBLCLKS;
  window_class.lpfnWndProc = tray_window_proc;
  window_class.hInstance = instance;
  window_class.lpszClassName = class_name.c_str();
  RegisterClassW(&window_class);
  tray().taskbar_created = RegisterWindowMessageW(L"TaskbarCreated");
  // A top-level window that is never shown. A message-only window would not receive broadcasts,
  // and "TaskbarCreated" is one.
  const HWND window = CreateWindowExW(0, class_name.c_str(), to_wide(config->app_name).c_str(), 0, 0, 0, 0, 0,
                                      nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return;
  tray().window.store(window);
  publish_tray_window(window);
  add_icon(window, *config);
  MSG message{};
  // GetMessageW returns 0 for WM_QUIT and -1 for an error; the comparison ends the loop on both.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void watcher_thread(std::string app_name, std::function<bool()> window_open) {
  TrayWatcher watcher;
  const auto exists = [] { return find_app_window().has_value(); };
  for (;;) {
    std::this_thread::sleep_for(kWatchPeriod);
    // Without the callback the window counts as closed, so the watcher never arms and shows no
    // balloon.
    const bool open = window_open ? window_open() : false;
    tray().window_shown.store(open);
    if (watcher.step(open, exists)) {
      tray_balloon(still_running_title(app_name), std::string(kStillRunningText));
    }
  }
}

}  // namespace

std::string tray_words(const TrayConfig& config, std::string_view spanish) {
  return config.words ? config.words(spanish) : std::string(spanish);
}

std::string still_running_title(std::string_view app_name) {
  return fmt::format("{} sigue funcionando", app_name);
}

std::wstring tray_field_text(std::string_view text, std::size_t units) {
  std::wstring wide = to_wide(text);
  // Answered apart, because units - 1 would wrap around to the largest size.
  if (units == 0) return {};
  if (wide.size() > units - 1) wide.resize(units - 1);
  return wide;
}

// An open window arms the watcher; the first later step that finds it gone returns true and
// disarms it. Since balloon_shown stays set, reopening the window does not arm it again. A
// minimised window leaves it armed.
bool TrayWatcher::step(bool window_open, const std::function<bool()>& app_window_exists) {
  if (window_open) {
    if (!balloon_shown) armed = true;
    return false;
  }
  if (!armed) return false;
  // Hidden or minimised still exists; only a window that is gone counts as closed.
  if (app_window_exists()) return false;
  balloon_shown = true;
  armed = false;
  return true;
}

std::vector<TrayMenuEntry> tray_menu_entries(const TrayConfig& config, bool window_shown,
                                             const std::vector<std::string>& extra_labels) {
  const auto words = [&config](std::string_view spanish) { return tray_words(config, spanish); };
  std::vector<TrayMenuEntry> entries;
  entries.push_back({kTitle, config.tooltip, true, false, false});
  entries.push_back({0, {}, false, false, true});
  if (window_shown) {
    entries.push_back({kHide, words("Ocultar la ventana")});
  } else {
    entries.push_back({kShow, words(fmt::format("Mostrar {}", config.app_name))});
  }
  if (config.overlay_enabled)
    entries.push_back({kOverlay, words("Overlay en el juego"), false, config.overlay_enabled()});
  for (std::size_t i = 0; i < extra_labels.size(); ++i) {
    // The position becomes the id, and tray_command turns it back into an index. Entries are only
    // appended, so an id keeps its meaning while a menu is open.
    entries.push_back({kExtraBase + static_cast<std::uint32_t>(i), words(extra_labels[i])});
  }
  entries.push_back({kAutostart, words("Abrir al iniciar Windows"), false,
                     config.autostart_enabled ? config.autostart_enabled() : false});
  entries.push_back({0, {}, false, false, true});
  entries.push_back({kQuit, words(fmt::format("Salir de {}", config.app_name))});
  return entries;
}

void tray_command(std::uint32_t id) {
  const auto config = stored_config();
  if (config == nullptr) return;
  switch (id) {
    case kShow:
      // Set at once so that a menu opened before the watcher's next cycle already offers the
      // opposite entry; that cycle then stores the real state.
      tray().window_shown.store(true);
      if (config->on_show) on_new_thread("bandeja mostrar", config->on_show);
      return;
    case kHide:
      tray().window_shown.store(false);
      if (config->on_hide) on_new_thread("bandeja ocultar", config->on_hide);
      return;
    case kOverlay:
      // From the menu this is the tray thread, so the message loop waits until the callback
      // returns.
      if (config->on_toggle_overlay) config->on_toggle_overlay();
      return;
    case kAutostart:
      on_new_thread("bandeja inicio", [config] {
        // The state is read again here, so the switch inverts the current setting and not the one
        // the menu displayed.
        const bool enabled = config->autostart_enabled ? config->autostart_enabled() : false;
        const std::string message = config->set_autostart ? config->set_autostart(!enabled) : std::string();
        tray_balloon(config->app_name, message);
      });
      return;
    case kQuit:
      if (config->on_quit) on_new_thread("bandeja salir", config->on_quit);
      return;
    default:
      break;
  }
  if (id < kExtraBase) return;
  std::shared_ptr<const std::function<void()>> action;
  {
    const std::lock_guard lock(tray().extras_lock);
    // With two extras, 101 gives index 1 and runs the second; 102 gives index 2 and does nothing.
    if (id - kExtraBase < tray().extras.size()) action = tray().extras[id - kExtraBase].action;
  }
  if (action) on_new_thread("bandeja entrada", [action] { (*action)(); });
}

void tray_add_item(std::string label, std::function<void()> action) {
  const std::lock_guard lock(tray().extras_lock);
  tray().extras.push_back(
      {std::move(label), std::make_shared<const std::function<void()>>(std::move(action))});
}

bool start_tray(TrayConfig config) {
  bool first = false;
  std::call_once(tray().started, [&] {
    first = true;
    auto shared = std::make_shared<const TrayConfig>(std::move(config));
    {
      const std::lock_guard lock(tray().config_lock);
      tray().config = shared;
    }
    // Both threads start after the configuration is stored: without it the window procedure passes
    // each message to the default handler.
    on_new_thread("bandeja", [shared] { tray_thread(shared); });
    on_new_thread("bandeja vigía",
                  [name = shared->app_name, open = shared->window_open] { watcher_thread(name, open); });
  });
  return first;
}

void tray_balloon(std::string title, std::string text) {
  {
    const std::lock_guard lock(tray().balloon_lock);
    tray().balloon = Balloon{std::move(title), std::move(text)};
  }
  if (const HWND window = tray().window.load()) PostMessageW(window, kShowBalloon, 0, 0);
}

// The tray thread creates the window, so this can still be false just after start_tray returns.
bool tray_running() { return tray().window.load() != nullptr; }

}  // namespace vq::core
