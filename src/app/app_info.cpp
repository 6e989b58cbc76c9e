/*
 * Formats the start-up texts from one name, version and build tag, with the longer lines built on
 * version_title so that they agree.
 */
#include "app/app_info.h"

#include <fmt/format.h>

namespace vq::app {

// The loopback address makes the link work only on the PC the program runs on.
std::string base_url(std::uint16_t port) { return fmt::format("http://127.0.0.1:{}/", port); }

std::string version_title() { return fmt::format("{} v{} ({})", kDisplayName, kVersion, build::kBuildTag); }

std::string version_line() { return version_title() + "\n"; }

std::string start_log_line(std::uint16_t port) {
  return fmt::format("{} en marcha · {}", version_title(), base_url(port));
}

std::string tray_tooltip() { return fmt::format("{} v{}", kDisplayName, kVersion); }

std::string version_clash_text(std::string_view running_version, bool tray) {
  // Without its tray icon the running copy is closed from its window, which opens after this box.
  constexpr std::string_view kCloseFromTray =
      "Ciérralo desde su ícono en la bandeja del sistema (clic derecho → Salir) y vuelve a abrir VQ Control "
      "para usar la versión nueva.";
  constexpr std::string_view kCloseFromWindow =
      "Ciérralo con «Salir de VQ Control», abajo a la izquierda de su ventana, y vuelve a abrir VQ Control "
      "para usar la versión nueva.";
  // The running copy's version comes first and this program's second; swapped, the text would tell
  // the user to close the wrong one.
  return fmt::format("Ya hay un VQ Control abierto (v{}) y esta es la v{}.\n\n{}", running_version, kVersion,
                     tray ? kCloseFromTray : kCloseFromWindow);
}

}  // namespace vq::app
