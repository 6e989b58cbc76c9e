// The commands that start-up hands to the tray and the overlay hotkey, apart from the
// window and start-with-Windows operations they call.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/json.h"

namespace vq::app {

inline constexpr std::string_view kOverlayWindowEntry = "Mostrar el overlay en ventana";
inline constexpr std::string_view kOverlayWindowFailed = "No se pudo abrir la ventana del overlay.";

// Start with Windows is on: the status reply's `enabled` when it is a boolean, else false.
bool autostart_enabled_from(const base::Json& status);

// What the tray shows after switching start with Windows: the reply's `msg` when it is a text.
std::string autostart_message_from(const base::Json& reply);

// "http://127.0.0.1:{port}/overlay?win=1"
std::string overlay_window_url(std::uint16_t port);

// The tray's extra entry: opens the overlay page as the overlay's browser window; when that fails,
// says so in a balloon titled "VQ Control".
void open_overlay_in_window(
    std::uint16_t port, const std::function<bool(const std::string& url)>& open_overlay,
    const std::function<void(std::string_view title, std::string_view text)>& balloon);

// The balloon shown once the tray icon is there: with --startup the start-with-Windows texts.
struct BalloonText {
  std::string_view title;
  std::string_view text;
};
BalloonText start_balloon(bool startup);

}  // namespace vq::app
