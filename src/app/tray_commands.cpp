/*
 * Builds the texts and the address that the tray needs and reads the replies about starting with
 * Windows. Opening the window and showing a balloon are left to the callables passed in.
 */
#include "app/tray_commands.h"

#include <fmt/format.h>

#include "app/app_info.h"
#include "base/json_lookup.h"

namespace vq::app {

bool autostart_enabled_from(const base::Json& status) {
  // A missing or non-boolean `enabled` reads as off.
  return base::json_bool(base::json_member(status, "enabled")).value_or(false);
}

std::string autostart_message_from(const base::Json& reply) {
  return std::string(base::json_text(base::json_member(reply, "msg")).value_or(""));
}

std::string overlay_window_url(std::uint16_t port) {
  return fmt::format("http://127.0.0.1:{}/overlay?win=1", port);
}

void open_overlay_in_window(
    std::uint16_t port, const std::function<bool(const std::string& url)>& open_overlay,
    const std::function<void(std::string_view title, std::string_view text)>& balloon) {
  // Success shows nothing; a balloon appears only when `open_overlay` returns false, and both
  // callables must be set because neither is tested before its call.
  if (!open_overlay(overlay_window_url(port))) balloon(kDisplayName, kOverlayWindowFailed);
}

BalloonText start_balloon(bool startup) {
  if (startup) {
    return {"VQ Control está listo",
            "Se abrió con Windows y espera en la bandeja. Doble clic en el ícono para ver la ventana."};
  }
  return {"VQ Control está en la bandeja",
          "Doble clic en el ícono para abrir la ventana. Clic derecho para el menú y salir."};
}

}  // namespace vq::app
