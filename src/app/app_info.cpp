#include "app/app_info.h"

#include <fmt/format.h>

namespace vq::app {

std::string base_url(std::uint16_t port) { return fmt::format("http://127.0.0.1:{}/", port); }

std::string version_title() { return fmt::format("{} v{} ({})", kDisplayName, kVersion, build::kBuildTag); }

std::string version_line() { return version_title() + "\n"; }

std::string start_log_line(std::uint16_t port) {
  return fmt::format("{} en marcha · {}", version_title(), base_url(port));
}

std::string tray_tooltip() { return fmt::format("{} v{}", kDisplayName, kVersion); }

std::string version_clash_text(std::string_view running_version) {
  return fmt::format(
      "Ya hay un VQ Control abierto (v{}) y esta es la v{}.\n\nCiérralo desde su ícono en la bandeja del "
      "sistema (clic derecho → Salir) y vuelve a abrir VQ Control para usar la versión nueva.",
      running_version, kVersion);
}

}  // namespace vq::app
