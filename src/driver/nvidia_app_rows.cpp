/*
 * Appends the rows on the NVIDIA App's features to the shared list in `context.rows`. The overlay
 * and capture rows are judged from the collected facts, the highlights row is left for the user to
 * check, and the photo mode row reads the driver's global profile. A high-end card softens the
 * verdict on the overlay and on photo mode, since both cost it little. The photo mode row edits
 * its entry after adding it, so it depends on that entry still being the last in the list.
 */
#include "driver/nvidia_app_rows.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_tree.h"
#include "driver/driver_fixes.h"

namespace vq::driver {
namespace {

using base::Json;
using common::CheckStatus;

constexpr std::uint32_t kPhotoModeSetting = 0x1075D972;

// Shared by the two capture rows that offer shortcut buttons: sending keys does not tell whether
// the feature changed, hence the advice to check again.
constexpr std::string_view kShortcutHint =
    "Atajos predeterminados de la NVIDIA App; si los cambiaste, usa los tuyos. El botón envía la combinación "
    "de "
    "teclas: compruébalo con «Revisar de nuevo».";

// Treats a null fact like a missing one, so callers can tell "not known" from a known false or
// empty value. The pointer refers into `facts`.
const Json* fact(const Json& facts, const char* key) {
  auto found = facts.find(key);
  return found == facts.end() || found->is_null() ? nullptr : &*found;
}

Json shortcut_choice(std::array<common::MultiItem, 2> items) { return common::make_multi_action(items); }

// Adds one row in each case: green when the overlay is not running, green with advice when it runs
// on a high-end card, yellow when it runs on another card.
void overlay_row(DriverItemContext& context, const Json& facts, NvidiaAppFacts card,
                 const std::function<bool()>& overlay_running) {
  const Json* told = fact(facts, "overlay");
  // A known fact settles it even when it is false; the process probe runs only without one, and an
  // empty probe counts as not running.
  const bool running = told ? base::json_truthy(*told) : (overlay_running && overlay_running());
  constexpr std::string_view kName = "Superposición de la NVIDIA App";
  if (!running) {
    context.rows.push_back(common::make_check_row("nv_overlay", kDriverCategory, kName, CheckStatus::green,
                                                  Json("No activa"), Json("Desactivada"), "", nullptr));
  } else if (card.high_end) {
    context.rows.push_back(common::make_check_row("nv_overlay", kDriverCategory, kName, CheckStatus::green,
                                                  Json("En ejecución"), Json("Se recomienda desactivarla"),
                                                  "Tu tarjeta es de gama alta: la superposición casi no le "
                                                  "cuesta rendimiento. Aun así se recomienda apagarla "
                                                  "si no la usas (NVIDIA App → Configuración → Superposición "
                                                  "en el juego). Lo que sí consume es grabar en "
                                                  "segundo plano: revisa las funciones de abajo.",
                                                  open_nvidia_app_action()));
  } else {
    // `high_end` being false does not prove a weaker card when the score is unknown, so the card's
    // class is named only with a known score.
    const std::string opening = card.score_known ? "Con una tarjeta de gama media o de entrada " : "";
    context.rows.push_back(common::make_check_row(
        "nv_overlay", kDriverCategory, kName, CheckStatus::yellow, Json("En ejecución"), Json("Desactivada"),
        opening + "la superposición y sus capturas restan FPS y agregan un hook al juego. Desactívala en "
                  "NVIDIA App → "
                  "Configuración → Superposición en el juego si no la usas.",
        open_nvidia_app_action()));
  }
}

// Strings are joined as they are and other values as compact JSON, so `["a.exe", 42]` reads
// "a.exe, 42". Anything but an array gives an empty text.
std::string encoder_processes_text(const Json& processes) {
  if (!processes.is_array()) return "";
  std::string text;
  for (const Json& process : processes) {
    if (!text.empty()) text += ", ";
    text += process.is_string() ? process.get<std::string>() : base::json_compact(process);
  }
  return text;
}

// Three outcomes hang on `enc_procs`: unknown gives a manual row, a value that is not truthy means
// the encoder is idle and gives green, and anything else gives yellow with the processes named.
void capture_row(DriverItemContext& context, const Json& facts) {
  constexpr std::string_view kName = "Grabación y Repetición instantánea (NVIDIA App)";
  const Json* processes = fact(facts, "enc_procs");
  if (processes == nullptr) {
    // Without a reading the current state is unknown, and the same shortcut can switch the feature
    // on as well as off. The button labels and questions therefore speak of toggling.
    context.rows.push_back(common::make_check_row(
        "nv_capture", kDriverCategory, kName, CheckStatus::manual, Json("No se pudo detectar"),
        Json("Desactivadas"),
        "Revisa en la superposición (Alt+Z) que «Repetición instantánea» y la grabación estén apagadas. "
        "Repetición "
        "instantánea: Alt+Shift+F10 · Grabación: Alt+F9. " +
            std::string(kShortcutHint),
        shortcut_choice({{{"nv_replay_off", "Alternar Repetición instantánea",
                           "¿Enviar Alt+Shift+F10 para encender/apagar la Repetición instantánea?"},
                          {"nv_record_off", "Iniciar/detener grabación",
                           "¿Enviar Alt+F9 para iniciar/detener la grabación?"}}})));
  } else if (!base::json_truthy(*processes)) {
    context.rows.push_back(common::make_check_row(
        "nv_capture", kDriverCategory, kName, CheckStatus::green, Json("Apagadas"), Json("Desactivadas"),
        "La NVIDIA App no está usando el codificador (NVENC).", nullptr));
  } else {
    // The buttons carry the same action ids as in the manual row; only their wording changes,
    // because here a recording is known to be running.
    context.rows.push_back(common::make_check_row(
        "nv_capture", kDriverCategory, kName, CheckStatus::yellow,
        Json("Grabando (NVENC en uso: " + encoder_processes_text(*processes) + ")"), Json("Desactivadas"),
        "La NVIDIA App está grabando ahora: con la Repetición instantánea graba sin parar los últimos "
        "minutos (usa "
        "NVENC, disco y algo de GPU). Si es la Repetición instantánea, apágala; si es una grabación que "
        "iniciaste, "
        "detenla. " +
            std::string(kShortcutHint),
        shortcut_choice(
            {{{"nv_replay_off", "Apagar Repetición instantánea",
               "¿Enviar Alt+Shift+F10 para apagar la Repetición instantánea?"},
              {"nv_record_off", "Detener grabación", "¿Enviar Alt+F9 para detener la grabación?"}}})));
  }
}

// Takes no facts and no driver, since nothing is read for this feature: the row is the same on
// every run and sends the user to the app.
void highlights_row(DriverItemContext& context) {
  context.rows.push_back(common::make_check_row(
      "nv_highlights", kDriverCategory, "Highlights (momentos destacados)", CheckStatus::manual,
      Json("Revisa en la NVIDIA App"), Json("Desactivados"),
      "Graba clips automáticos en ciertos momentos de la partida. Se apaga en la superposición: Alt+Z → "
      "Configuración (⚙) → Highlights → desactivar o quitar VQ. La app no guarda este ajuste en un lugar que "
      "se "
      "pueda leer con seguridad.",
      open_nvidia_app_action()));
}

// Only a stored value of 0 counts as off. A high-end card gets green even with the feature on, and
// that case needs its action filled in afterwards.
void photo_mode_row(DriverItemContext& context, DriverSettingsSource& driver, NvidiaAppFacts card) {
  constexpr std::string_view kName = "Modo foto y filtros de juego (Alt+F2 / Alt+F3)";
  const std::optional<sys::DriverReading> read = driver.global_setting(kPhotoModeSetting);
  // Location 0 means the global profile itself holds the value; a value from elsewhere, or none,
  // is labelled as the default.
  const std::string source = read && read->location == 0 ? "global" : "predeterminado";
  if (read && read->value == 0) {
    // Already off, so no fix id is passed. Returning here also keeps the action code below from
    // offering to disable it again.
    nvdrs_check_item(context, DriverCheckItem{"nv_photo", kName, CheckStatus::green, "Desactivado", source,
                                              "Desactivado", "Desactivado.", std::nullopt});
    return;
  }
  // Missing counts as on.
  nvdrs_check_item(
      context,
      DriverCheckItem{"nv_photo", kName, card.high_end ? CheckStatus::green : CheckStatus::yellow, "Activado",
                      source, "Desactivado",
                      card.high_end
                          ? "Inyecta el módulo de filtros/foto en el juego. Con tu tarjeta de gama alta el "
                            "costo es mínimo, pero se recomienda apagarlo si no lo usas."
                          : "Inyecta el módulo de filtros/foto en el juego y los filtros cuestan FPS: se "
                            "recomienda apagarlo.",
                      "nv_photo"});
  // On other cards the row is yellow and already carries the `nv_photo` fix id, so the builder's
  // result is left as it is.
  if (!card.high_end) return;
  // A green row gets no action from the builder; on a high-end card it is offered all the same.
  Json& row = context.rows.back();
  // When this fix is in the refused set, offering it again would lead nowhere: the button opens
  // the app instead, and the manual steps are added to the detail, which must already be a string.
  if (context.refused.count("nv_photo") != 0) {
    row["action"] = open_nvidia_app_action();
    row["detail"] = row["detail"].get<std::string>() + " " + std::string(driver_manual_text("nv_photo"));
  } else {
    const DriverFix* fix = find_driver_fix("nv_photo");
    // The lookup may find no fix, in which case the question is built with an empty label rather
    // than through a null pointer.
    row["action"] = common::make_fix_action(
        "Desactivar", "¿Cambiar en el driver de NVIDIA: " + std::string(fix ? fix->label : "") + "?", false);
  }
}

}  // namespace

// The order of the calls is the order of the rows in the list. `overlay_running` may be empty, and
// `facts` is only read.
void append_nvidia_app_rows(DriverItemContext& context, DriverSettingsSource& driver, const Json& facts,
                            NvidiaAppFacts card, const std::function<bool()>& overlay_running) {
  overlay_row(context, facts, card, overlay_running);
  capture_row(context, facts);
  highlights_row(context);
  photo_mode_row(context, driver, card);
}

}  // namespace vq::driver
