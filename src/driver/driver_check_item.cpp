/*
 * Turns a DriverCheckItem into a finished check row and supplies the texts that go with it.
 * nvdrs_check_item picks the action and an extra sentence from the status, the fix key and the set
 * of refused keys, then appends the row to the context. The formatting helpers depend only on
 * their arguments and the constant tables, apart from driver_fix_confirm, which looks up the fix's
 * label.
 */
#include "driver/driver_check_item.h"

#include <array>
#include <utility>

#include "driver/driver_fixes.h"

namespace vq::driver {
namespace {

using base::Json;
using common::CheckStatus;

struct SourceWord {
  std::string_view word;
  std::string_view shown;
};
constexpr std::array<SourceWord, 3> kSourceWords = {{
    {"global", "configuración global"},
    {"vequara", "perfil de VQ"},
    {"predeterminado", "valor de fábrica"},
}};

struct ManualText {
  std::string_view key;
  std::string_view text;
};
// Instructions for fixes that need their own steps; other keys get kOtherManualText.
constexpr std::array<ManualText, 3> kManualTexts = {{
    {"nv_lowlat",
     "Tu driver no deja cambiarlo desde fuera: hazlo a mano. Panel de control de NVIDIA (clic derecho en el "
     "escritorio) → Administrar la configuración 3D → pestaña Configuración global → «Modo de baja latencia» "
     "→ "
     "Ultra → Aplicar. (En la NVIDIA App: Gráficos → Configuración global → Modo de baja latencia → Ultra.)"},
    {"nv_photo",
     "Apágalo en la NVIDIA App: Configuración → Funciones → «Filtros de juego y modo foto» (también en la "
     "superposición: Alt+Z → ⚙ → Funciones). Reinicia el juego después."},
    {"nv_bgfrl",
     "Tu driver no deja cambiarlo desde fuera: hazlo a mano. Panel de control de NVIDIA (clic derecho en el "
     "escritorio) → Administrar la configuración 3D → pestaña Configuración global → «Velocidad máxima de "
     "fotogramas de aplicaciones en segundo plano» → Activado → 20 FPS → Aceptar → Aplicar. (En la NVIDIA "
     "App: "
     "Gráficos → Configuración global → la misma opción.)"},
}};
constexpr std::string_view kOtherManualText =
    "Tu driver no deja cambiar este ajuste desde fuera de la NVIDIA App: cámbialo ahí y reinicia el juego.";

constexpr std::string_view kRevertibleNote =
    " La corrección se guarda en la configuración global y se puede revertir.";

constexpr std::uint32_t kLastLetterPreset = 26;
constexpr std::uint32_t kLatestPresetFrom = 0xFFFF00;

// An unknown word is returned as it came, so the view may refer to the caller's string and must
// not outlive it.
std::string_view shown_source(std::string_view word) {
  for (const SourceWord& known : kSourceWords) {
    if (known.word == word) return known.shown;
  }
  return word;
}

}  // namespace

Json open_nvidia_app_action() { return common::make_open_action("Abrir NVIDIA App", "nvidia"); }

std::string driver_fix_confirm(std::string_view fix_key) {
  const DriverFix* fix = find_driver_fix(fix_key);
  // An unknown key still gives a question, with nothing between the colon and the question mark.
  return "¿Cambiar en la configuración global de NVIDIA: " + std::string(fix ? fix->label : "") + "?";
}

// The order of the branches matters: green wins over everything, and a refused key is caught
// before a fix button can be offered for it. A red item with a refused key gets the manual steps
// and the button to open the app; a manual one gets the steps alone. With a key that was not
// refused, the fix button and the revertible note are added, even for a manual item.
void nvdrs_check_item(DriverItemContext& context, const DriverCheckItem& item) {
  std::string extra;
  // Stays JSON null when no branch sets an action.
  Json action = nullptr;
  const bool manual = item.status == CheckStatus::manual;
  if (item.status == CheckStatus::green) {
    // Nothing to offer.
  } else if (item.fix_key && context.refused.count(std::string(*item.fix_key)) != 0) {
    extra = " " + std::string(driver_manual_text(*item.fix_key));
    if (!manual) action = open_nvidia_app_action();
  } else if (item.fix_key) {
    action = common::make_fix_action("Aplicar", driver_fix_confirm(*item.fix_key), false);
    extra = std::string(kRevertibleNote);
  } else if (!manual) {
    action = open_nvidia_app_action();
  }
  std::string shown = item.value;
  // A value "On" with the source "global" reads "On  (configuración global)".
  if (item.source) shown += "  (" + std::string(shown_source(*item.source)) + ")";
  context.rows.push_back(common::make_check_row(item.id, kDriverCategory, item.name, item.status, Json(shown),
                                                Json(item.rec), item.detail + extra, std::move(action)));
}

std::string_view driver_manual_text(std::string_view fix_key) {
  for (const ManualText& known : kManualTexts) {
    if (known.key == fix_key) return known.text;
  }
  return kOtherManualText;
}

std::string hex_text(std::uint32_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string digits;
  // Digits come out lowest first and are put in front: 0x1F yields f, then 1, giving 0x1f. The
  // loop runs at least once, so 0 gives 0x0.
  do {
    digits.insert(digits.begin(), kDigits[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  return "0x" + digits;
}

std::string dlss_preset_value_text(std::uint32_t value) {
  if (value == 0) return "Use 3D app setting (Default)";
  // Presets 1 to 26 map to A to Z, so 11 is K. Zero has already returned above, which keeps the
  // subtraction from falling before A.
  if (value <= kLastLetterPreset) return "Preset " + std::string(1, static_cast<char>('A' + value - 1));
  // Numbers between the letters and the latest range are shown raw: 27 gives "Valor 0x1b".
  if (value < kLatestPresetFrom) return "Valor " + hex_text(value);
  return "Recommended / Latest";
}

}  // namespace vq::driver
