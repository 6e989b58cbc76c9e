// The nine categories of the system analysis, in the order the pages list them. Every check row's
// `cat` is one of these names.
#pragma once

#include <array>
#include <string_view>

#include "base/json.h"

namespace vq::checks {

inline constexpr std::string_view kCatRequirements = "Requisitos de VQ (Ricochet)";
inline constexpr std::string_view kCatWindows = "Windows y modo juego";
inline constexpr std::string_view kCatGraphics = "Gráficos y pantalla";
inline constexpr std::string_view kCatNvidia = "Panel de control de NVIDIA (configuración 3D)";
inline constexpr std::string_view kCatAmd = "AMD Software: Adrenalin (configuración global)";
inline constexpr std::string_view kCatCpuMemory = "CPU, memoria y almacenamiento";
inline constexpr std::string_view kCatNetwork = "Red";
inline constexpr std::string_view kCatRenderThreads = "VQ: hilos de render y archivo de configuración";
inline constexpr std::string_view kCatGameFile = "Configuración gráfica de VQ (archivo)";

inline constexpr std::array kCategories{kCatRequirements, kCatWindows,       kCatGraphics,
                                        kCatNvidia,       kCatAmd,           kCatCpuMemory,
                                        kCatNetwork,      kCatRenderThreads, kCatGameFile};

// The categories as the JSON array of the analysis result.
base::Json category_list();

}  // namespace vq::checks
