// The AMD driver settings the analysis looks at: four switches the Radeon driver keeps in the registry
// under the adapter's key, judged and fixed by their row's id, and the settings of AMD Software that
// cannot be read, listed with their recommended value and where to find them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "core/registry_value.h"

namespace vq::checks {

// One registry switch; its id is also the id of its fix.
struct AmdSwitch {
  std::string_view id;
  std::string_view name;
  std::string_view value_name;  // the value under the adapter's key
  std::string_view rec;         // the recommended setting as shown
  bool rec_on;                  // whether the recommended setting is on
  std::string_view why;
};

inline constexpr std::string_view kAmdSwitchPlace = "Gaming → Gráficos (perfil de gráficos: Personalizado)";

inline constexpr std::array<AmdSwitch, 4> kAmdSwitches{{
    {"amd_antilag", "Radeon Anti-Lag", "KMD_DeLagEnabled", "Activado", true,
     "Reduce la latencia de entrada. Si activas AMD Anti-Lag 2 en el menú de VQ, el juego usa esa versión "
     "(mejor) y "
     "este interruptor la permite."},
    {"amd_boost", "Radeon Boost", "KMD_RadeonBoostEnabled", "Desactivado", false,
     "Baja la resolución mientras mueves la cámara: ganas FPS pero la imagen se ve borrosa justo al "
     "apuntar."},
    {"amd_chill", "Radeon Chill", "KMD_ChillEnabled", "Desactivado", false,
     "Limita los FPS cuando hay poco movimiento para ahorrar energía: en un shooter provoca saltos de "
     "fluidez."},
    {"amd_frtc", "Frame Rate Target Control", "KMD_FRTEnabled", "Desactivado", false,
     "Tope de FPS en el driver: añade latencia frente al límite del juego. Limita en VQ si lo necesitas."},
}};

// The registry switch of a fix id, when it names one.
const AmdSwitch* find_amd_switch(std::string_view id);

// A switch's registry value as a whole number: DWORD and QWORD as they are, a text or UTF-16LE bytes
// holding a decimal number; nothing for anything else.
std::optional<std::int64_t> amd_switch_number(const core::RegValue& value);

// The category's 31 rows: the four switches in table order, given their numbers (nothing: not read),
// then the guide rows of the settings that cannot be read.
std::vector<base::Json> amd_driver_rows(
    std::span<const std::optional<std::int64_t>, kAmdSwitches.size()> readings);

}  // namespace vq::checks
