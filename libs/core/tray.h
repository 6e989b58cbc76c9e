// The tray icon: a hidden window that owns the notification-area icon, its menu and balloons, and a
// watcher that tells the user once per run that the program keeps running after the app window closed.
// The program supplies what the entries do, once, in a TrayConfig.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vq::core {

struct TrayConfig {
  std::string app_name;   // names the window class, titles the window, "Mostrar {}", "Salir de {}"
  std::string tooltip;    // the icon's tip and the greyed first menu entry
  std::string icon_path;  // an .ico file; the standard application icon when it cannot be loaded
  std::function<void()> on_show;
  std::function<void()> on_hide;
  std::function<bool()> window_open;  // shown and not minimised
  std::function<bool()> autostart_enabled;
  std::function<std::string(bool wanted)> set_autostart;  // returns the message to show
  std::function<void()> on_quit;
  std::function<bool()> overlay_enabled;    // optional: without it there is no overlay entry
  std::function<void()> on_toggle_overlay;  // optional
  // Optional: a Spanish text of the menu or of a balloon in the player's language, asked each time the
  // menu opens or a balloon shows, so both follow a change of language. Without it they stay Spanish.
  std::function<std::string(std::string_view spanish)> words;
};

// Appends an entry to the menu (ids 100, 101, … in the order added), before or after `start_tray`.
void tray_add_item(std::string label, std::function<void()> action);

// Stores the configuration and starts the tray thread and the watcher. Only the first call counts;
// false for a later one, which starts nothing.
bool start_tray(TrayConfig config);

// Replaces the pending balloon and asks the tray window to show it (when the window exists). The texts
// are Spanish; the balloon shows them through the configuration's `words`.
void tray_balloon(std::string title, std::string text);

// Whether the tray window exists (after `start_tray`, until `close_tray`).
bool tray_running();

// A text of the menu or of a balloon as the player reads it: through `words` when given.
std::string tray_words(const TrayConfig& config, std::string_view spanish);

// The balloon the watcher shows once the app window was closed: title and text, in Spanish.
std::string still_running_title(std::string_view app_name);
inline constexpr std::string_view kStillRunningText =
    "Cerraste la ventana, pero la app sigue en la bandeja. Doble clic en el ícono para volver a abrirla o "
    "clic derecho → Salir para terminar.";

// The menu, as built each time it opens, in the player's language.
struct TrayMenuEntry {
  std::uint32_t id = 0;  // 0 for a separator
  std::string text;
  bool grayed = false;
  bool checked = false;
  bool separator = false;
  friend bool operator==(const TrayMenuEntry&, const TrayMenuEntry&) = default;
};
std::vector<TrayMenuEntry> tray_menu_entries(const TrayConfig& config, bool window_shown,
                                             const std::vector<std::string>& extra_labels);

// Carries out a menu command of the running tray as the menu would: every command on a new thread,
// except the overlay switch (id 4), which runs on the calling thread. Unknown ids do nothing.
void tray_command(std::uint32_t id);

// A fixed-size UTF-16 field: the first (units − 1) units of the text.
std::wstring tray_field_text(std::string_view text, std::size_t units);

// One watcher cycle: whether to show the "sigue funcionando" balloon now.
struct TrayWatcher {
  bool armed = false;
  bool balloon_shown = false;
  bool step(bool window_open, const std::function<bool()>& app_window_exists);
};

}  // namespace vq::core
