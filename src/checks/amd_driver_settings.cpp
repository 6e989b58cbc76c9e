/*
 * Builds the rows of the AMD category from two tables and interprets the raw registry values
 * behind the first. A value read from the registry passes through amd_switch_number, which reduces
 * the various registry types to a number or to nothing. amd_driver_rows takes those numbers in the
 * order of kAmdSwitches and lets switch_row judge them, then adds the guide table, whose rows are
 * always left for a manual check. find_amd_switch leads from a row's id back to its table entry.
 * Nothing here touches the registry itself.
 */
#include "checks/amd_driver_settings.h"

#include <fmt/format.h>

#include <charconv>
#include <variant>

#include "base/unicode.h"
#include "base/utf8.h"
#include "checks/check_categories.h"
#include "common/check_rows.h"

namespace vq::checks {
namespace {

using base::Json;
using common::CheckStatus;

// A setting with advice only: unlike AmdSwitch it has no registry value name and no on or off to
// compare with. The views point at string literals, so entries stay valid for the whole run.
struct AmdGuideSetting {
  std::string_view id;
  std::string_view name;
  // The menu path as guide_detail prints it after "AMD Software → ", so it must not repeat that
  // prefix.
  std::string_view place;
  std::string_view rec;
  std::string_view why;
};

constexpr std::string_view kGraphics = "Gaming → Gráficos";
constexpr std::string_view kAdvanced = "Gaming → Gráficos → Avanzado";
constexpr std::string_view kDisplay = "Gaming → Pantalla";
constexpr std::string_view kRecording = "Grabar y transmitir / Superposición";

// The settings of AMD Software that the registry does not show, in the order AMD Software lists them.
constexpr std::array<AmdGuideSetting, 27> kAmdGuide{{
    {"amd_profile", "Perfil de gráficos", kGraphics, "Personalizado",
     "HYPR-RX y los perfiles «Gaming/eSports» encienden Boost, Super Resolution o Fluid Motion Frames, que "
     "bajan la "
     "nitidez o añaden latencia. Elige Personalizado y ajusta lo de abajo."},
    {"amd_rsr", "Radeon Super Resolution", kAmdSwitchPlace, "Desactivado",
     "Escalado a nivel driver de peor calidad que FSR dentro del juego. Usa FSR en VQ."},
    {"amd_afmf", "AMD Fluid Motion Frames", kAmdSwitchPlace, "Desactivado",
     "Genera cuadros intermedios en el driver: más FPS en el contador pero más latencia. No conviene en "
     "competitivo."},
    {"amd_ris", "Radeon Image Sharpening", kAmdSwitchPlace, "Desactivado",
     "Afila toda la imagen (también HUD y mira). FSR en el juego ya trae su propio afilado."},
    {"amd_esync", "Radeon Enhanced Sync", kAmdSwitchPlace, "Desactivado",
     "Variante de V-Sync que puede provocar tirones; con FreeSync no hace falta."},
    {"amd_vsync", "Esperar a la actualización vertical", kAmdSwitchPlace, "Siempre desactivado",
     "V-Sync forzado en el driver añade latencia."},
    {"amd_aa", "Antialiasing", kAdvanced, "Usar configuración de la aplicación",
     "Forzar antialiasing en el driver cuesta FPS y no aplica bien en DirectX 12."},
    {"amd_aamethod", "Método de antialiasing", kAdvanced, "Multimuestreo",
     "El más ligero; solo actúa si un juego lo pide."},
    {"amd_mlaa", "Antialiasing morfológico", kAdvanced, "Desactivado",
     "Suaviza toda la imagen (también HUD y mira) y cuesta FPS."},
    {"amd_aniso", "Filtrado anisotrópico", kAdvanced, "Desactivado",
     "VQ ya lo ajusta en «Filtrado de texturas»."},
    {"amd_tfq", "Calidad del filtrado de texturas", kAdvanced, "Rendimiento",
     "Algo más de FPS con una diferencia visual mínima (equivale a «Alto rendimiento» de NVIDIA)."},
    {"amd_sfo", "Optimización del formato de superficie", kAdvanced, "Activado",
     "Usa formatos de textura más ligeros sin pérdida visible."},
    {"amd_tess", "Modo de teselación", kAdvanced, "Anular la configuración de la aplicación",
     "Así el driver decide el nivel de teselación en lugar del juego."},
    {"amd_tesslvl", "Nivel máximo de teselación", kAdvanced, "Desactivado", "Sin teselación extra: más FPS."},
    {"amd_ogltb", "Búfer triple de OpenGL", kAdvanced, "Desactivado",
     "Solo afecta a juegos OpenGL; activado añade latencia."},
    {"amd_10bit", "Formato de píxeles de 10 bits", kAdvanced, "Desactivado",
     "Solo para trabajo de color; en juegos no aporta."},
    {"amd_freesync", "AMD FreeSync", kDisplay, "Activado",
     "El monitor sigue los FPS del juego: sin tearing y sin la latencia de V-Sync."},
    {"amd_vsr", "Virtual Super Resolution", kDisplay, "Desactivado",
     "Renderiza a más resolución que tu monitor: cuesta FPS."},
    {"amd_gpuscaling", "Escalado de GPU", kDisplay, "Desactivado",
     "Escala en la tarjeta en lugar del monitor: puede sumar latencia."},
    {"amd_intscaling", "Escalado de enteros", kDisplay, "Desactivado",
     "Solo útil para juegos pixelados a baja resolución."},
    {"amd_replay", "Repetición instantánea", kRecording, "Desactivada",
     "Graba sin parar los últimos minutos: usa el codificador de la tarjeta y el disco todo el tiempo."},
    {"amd_igo", "Superposición en el juego", kRecording, "Desactivada",
     "Se dibuja encima del juego (Alt+R)."},
    {"amd_metrics", "Superposición de métricas", kRecording, "Desactivada",
     "Muestra FPS y sensores encima del juego; usa VQ Control."},
    {"amd_power", "Límite de potencia", "Rendimiento → Ajuste", "Máximo",
     "La tarjeta puede subir más su reloj antes de frenarse. Gasta y calienta un poco más; vigila la "
     "temperatura."},
    {"amd_shader", "Caché de sombreadores", kAdvanced,
     "Optimizado para AMD (resetear tras cada driver nuevo)",
     "Evita recompilar shaders en partida. Tras actualizar el driver usa «Realizar restablecimiento» y deja "
     "que VQ "
     "precargue los shaders."},
    {"amd_bios", "Above 4G Decoding y Re-Size BAR (Smart Access Memory)", "BIOS de la placa", "Activados",
     "Deja que el procesador use toda la memoria de la tarjeta de una vez. Se activan en la BIOS (sección "
     "PCI / "
     "Advanced)."},
    {"amd_win", "Windows: frecuencia de actualización y HDR", "Configuración de Windows → Sistema → Pantalla",
     "La máxima del monitor · HDR desactivado",
     "En «Configuración de pantalla avanzada» elige la frecuencia más alta; «Usar HDR» apagado (en VQ no "
     "aporta y "
     "puede sumar latencia)."},
}};

// The closing space matters: the first row's own detail is appended directly to this text.
constexpr std::string_view kCategoryIntro =
    "Se revisa la configuración global de AMD Software: Adrenalin Edition (el equivalente del Panel de "
    "control y "
    "la NVIDIA App para Radeon). ";

// Accepts a text only when all of it, apart from surrounding white space, is one decimal number
// that fits 64 bits. " 12 " gives 12, while "12a", "0x1", an empty text and an overflowing number
// give nothing.
std::optional<std::int64_t> decimal_number(std::string_view text) {
  text = base::trim_white_space(text);
  // from_chars does not accept a leading plus sign, so it is taken off first: "+1" is read as 1.
  if (text.starts_with('+')) text.remove_prefix(1);
  std::int64_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The end pointer shows whether characters were left over. For "0x1" the parse succeeds with 0
  // but stops at the x, and the text is refused.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

// UTF-16LE bytes as UTF-8; nothing for an odd length or a lone surrogate.
std::optional<std::string> utf16le_text(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() % 2 != 0) return std::nullopt;
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    // The low byte comes first: the bytes 31 00 make 0x0031, the character 1.
    char32_t unit = static_cast<char32_t>(bytes[i] | (bytes[i + 1] << 8));
    // A low half is consumed together with its high half further down, so one met here has no
    // partner.
    if (unit >= 0xDC00 && unit <= 0xDFFF) return std::nullopt;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      // A high half needs two more bytes; without this test the text's last unit would be read
      // past the end of the vector.
      if (i + 3 >= bytes.size()) return std::nullopt;
      const auto low = static_cast<char32_t>(bytes[i + 2] | (bytes[i + 3] << 8));
      if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
      // Each half carries ten bits. For D83D DE00 this is 0x10000 + (0x3D << 10) + 0x200 = 0x10000
      // + 0xF400 + 0x200 = 0x1F600.
      unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
      // Steps over the low half; the loop's own step then passes the high half.
      i += 2;
    }
    base::append_utf8(out, unit);
  }
  return out;
}

// Strips NULs at both ends only. "1" followed by two NULs becomes "1", but a NUL between digits
// stays and makes decimal_number refuse the text. A text of nothing but NULs becomes empty, which
// is refused as well.
std::string_view without_nuls(std::string_view text) {
  const std::size_t first = text.find_first_not_of('\0');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of('\0') - first + 1);
}

std::string switch_detail(const AmdSwitch& setting) {
  return fmt::format(
      "{} Se cambia en AMD Software → {}. Al aplicar se guarda en el driver y queda en el historial; "
      "reinicia el "
      "juego (y AMD Software si está abierto).",
      setting.why, kAmdSwitchPlace);
}

// Serves the guide rows and also a switch whose value could not be read, since both send the
// player to look by hand.
std::string guide_detail(std::string_view why, std::string_view place) {
  return fmt::format("{} Dónde: AMD Software → {}.", why, place);
}

Json open_amd_software() { return common::make_open_action("Abrir AMD Software", "amd"); }

// Gives one of three rows: manual when there is no reading, green when the state matches the
// advice, yellow with a fix when it does not. The row's id is the switch's id, which
// find_amd_switch can resolve later.
Json switch_row(const AmdSwitch& setting, std::optional<std::int64_t> reading) {
  // No reading is not taken as off. For the switches recommended off, that would show green for a
  // state nobody has seen.
  if (!reading) {
    return common::make_check_row(setting.id, kCatAmd, setting.name, CheckStatus::manual,
                                  "Revisa en AMD Software", setting.rec,
                                  guide_detail(setting.why, kAmdSwitchPlace), open_amd_software());
  }
  // Any number other than zero counts as on, not just 1.
  const bool on = *reading != 0;
  const std::string_view shown = on ? "Activado" : "Desactivado";
  // The comparison is with the advice, not with on. A reading of 1 is green for amd_antilag, whose
  // rec_on is true, and yellow for amd_boost, whose rec_on is false; a reading of 0 gives the
  // opposite.
  if (on == setting.rec_on) {
    return common::make_check_row(setting.id, kCatAmd, setting.name, CheckStatus::green, shown, setting.rec,
                                  switch_detail(setting));
  }
  return common::make_check_row(
      setting.id, kCatAmd, setting.name, CheckStatus::yellow, shown, setting.rec, switch_detail(setting),
      common::make_fix_action(
          "Aplicar", fmt::format("¿Cambiar en el driver de AMD: {} → {}?", setting.name, setting.rec),
          false));
}

}  // namespace

// The pointer leads into the constant table, so it stays valid and the caller must not free it.
// Ids of guide rows, such as amd_rsr, give null because they have no registry value to change.
const AmdSwitch* find_amd_switch(std::string_view id) {
  for (const AmdSwitch& setting : kAmdSwitches) {
    if (setting.id == id) return &setting;
  }
  return nullptr;
}

std::optional<std::int64_t> amd_switch_number(const core::RegValue& value) {
  if (const auto* dword = std::get_if<core::RegDword>(&value)) return static_cast<std::int64_t>(dword->value);
  if (const auto* qword = std::get_if<core::RegQword>(&value)) return static_cast<std::int64_t>(qword->value);
  if (const auto* text = std::get_if<core::RegSz>(&value)) return decimal_number(text->text);
  if (const auto* text = std::get_if<core::RegExpandSz>(&value)) return decimal_number(text->text);
  // Binary data is taken as text, not as a raw integer. The bytes 31 00 00 00 decode to "1" and a
  // NUL, which is trimmed, and give 1. The bytes 01 00 00 00 decode to a control character and
  // give nothing.
  if (const auto* binary = std::get_if<core::RegBinary>(&value)) {
    const auto text = utf16le_text(binary->bytes);
    if (!text) return std::nullopt;
    return decimal_number(without_nuls(*text));
  }
  // Registry types not handled above end here, and their switch is then shown as not read.
  return std::nullopt;
}

// The fixed extent of the span makes the compiler require one reading per switch. They are matched
// by position, so the readings must follow the order of kAmdSwitches.
std::vector<Json> amd_driver_rows(
    std::span<const std::optional<std::int64_t>, kAmdSwitches.size()> readings) {
  std::vector<Json> rows;
  // Room for 4 switches and 27 guide settings, 31 rows, so the vector does not grow while it is
  // filled.
  rows.reserve(kAmdSwitches.size() + kAmdGuide.size());
  for (std::size_t i = 0; i < kAmdSwitches.size(); ++i)
    rows.push_back(switch_row(kAmdSwitches[i], readings[i]));
  for (const AmdGuideSetting& setting : kAmdGuide) {
    rows.push_back(common::make_check_row(setting.id, kCatAmd, setting.name, CheckStatus::manual,
                                          "Revisa en AMD Software", setting.rec,
                                          guide_detail(setting.why, setting.place), open_amd_software()));
  }
  // The introduction goes in front of the first row's detail, whichever switch heads the table.
  // This needs at least one row and must come after the rows are built; reordering kAmdSwitches
  // moves the text to the new first row.
  rows.front()["detail"] = std::string(kCategoryIntro) + rows.front()["detail"].get<std::string>();
  return rows;
}

}  // namespace vq::checks
