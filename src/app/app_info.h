// The program's name, version and the texts of the start-up that name them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/build_info.h"

namespace vq::app {

inline constexpr std::string_view kDisplayName = "VQ Control";
inline constexpr std::string_view kVersion = build::kVersion;
inline constexpr std::uint16_t kDefaultPort = 8765;

// "http://127.0.0.1:{port}/"
std::string base_url(std::uint16_t port);

// "VQ Control v2.3.107 (tag)", the start of the version line and of the start log line.
std::string version_title();

// The version line written to standard output for --version, line break included.
std::string version_line();

// "VQ Control v2.3.107 (tag) en marcha · http://127.0.0.1:8765/"
std::string start_log_line(std::uint16_t port);

// The tray icon's tooltip: "VQ Control v2.3.107".
std::string tray_tooltip();

// The message box shown when a running copy has another version; `tray` whether that copy shows its
// tray icon, which the box then sends the player to.
std::string version_clash_text(std::string_view running_version, bool tray);

inline constexpr std::string_view kAdminWarning =
    "Aviso: sin permisos de administrador. FPS (PresentMon) y algunas correcciones no funcionarán.";
inline constexpr std::string_view kPortFailure =
    "No se pudo abrir el servidor local de VQ Control (puertos ocupados).";
inline constexpr std::string_view kServerFailure =
    "No se pudo abrir el servidor local de VQ Control: Windows no dejó crear sus hilos.";

}  // namespace vq::app
