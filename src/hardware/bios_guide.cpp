/*
 * Builds a step-by-step BIOS guide as JSON for one topic, fitted to the board's maker, the
 * processor and the memory. The board's maker and product select a vendor; the processor and
 * memory texts become one platform bit, and the two together filter a constant table of steps.
 * Fixed steps for entering the setup and for saving frame the filtered ones. When the vendor or
 * the topic is unknown, the guide carries a message instead of steps, but still a title and a
 * manual search link. Apart from constant tables the code keeps no state, so a guide depends on
 * its arguments and those tables alone.
 */
#include "hardware/bios_guide.h"

#include <fmt/format.h>

#include <array>

#include "base/json_lookup.h"
#include "base/json_tree.h"
#include "base/py_json.h"
#include "base/unicode.h"
#include "hardware/board_identity.h"

namespace vq::hardware {
namespace {

using base::Json;

// Which processors and memories a step is written for.
enum Platform : unsigned { kIntel = 1, kAmdDdr5 = 2, kAmdOther = 4, kAmd = kAmdDdr5 | kAmdOther, kAll = 7 };

// One instruction for one maker and topic. The vendor must equal a BiosVendor key and the topic a
// kTopics entry, letter for letter, or the row is not shown. The platforms field is a set of
// Platform bits: kAmd is 2 | 4 = 6, so such a row fits both AMD cases but not Intel, which is 1.
struct StepRow {
  std::string_view vendor;
  std::string_view topic;
  unsigned platforms;
  std::string_view text;
  std::array<std::string_view, 4> path;  // outermost first; empty names end it
  std::string_view value;                // empty: no value
};

constexpr std::string_view kAmdTpm = "Ve a Advanced y entra a AMD fTPM configuration.";

// The topic steps of each maker, in the order they are shown.
constexpr std::array kTopicSteps{
    // Secure Boot, the same for Intel and AMD.
    StepRow{"asus",
            "secureboot",
            kAll,
            "En Boot, abre CSM y desactívalo (Windows debe arrancar en UEFI).",
            {"Boot", "CSM (Compatibility Support Module)", "Launch CSM"},
            "Disabled"},
    StepRow{"asus",
            "secureboot",
            kAll,
            "En Boot → Secure Boot, cambia el tipo de sistema.",
            {"Boot", "Secure Boot", "OS Type"},
            "Windows UEFI mode"},
    StepRow{"asus",
            "secureboot",
            kAll,
            "Si sigue diciendo «Setup Mode», instala las llaves predeterminadas.",
            {"Boot", "Secure Boot", "Key Management", "Install Default Secure Boot keys"},
            "Yes"},
    StepRow{"msi",
            "secureboot",
            kAll,
            "Pon la BIOS en modo UEFI (sin CSM).",
            {"SETTINGS", "Advanced", "Windows OS Configuration", "BIOS UEFI/CSM Mode"},
            "UEFI"},
    StepRow{"msi",
            "secureboot",
            kAll,
            "Activa Secure Boot en modo estándar.",
            {"SETTINGS", "Security", "Secure Boot", "Secure Boot"},
            "Enabled"},
    StepRow{"gigabyte",
            "secureboot",
            kAll,
            "En Boot, desactiva CSM Support.",
            {"Boot", "CSM Support"},
            "Disabled"},
    StepRow{"gigabyte",
            "secureboot",
            kAll,
            "En Boot → Secure Boot, actívalo.",
            {"Boot", "Secure Boot", "Secure Boot"},
            "Enabled"},
    StepRow{"asrock",
            "secureboot",
            kAll,
            "En Boot → CSM, desactívalo.",
            {"Boot", "CSM (Compatibility Support Module)", "CSM"},
            "Disabled"},
    StepRow{"asrock",
            "secureboot",
            kAll,
            "En Security → Secure Boot, actívalo.",
            {"Security", "Secure Boot", "Secure Boot"},
            "Enabled"},
    // TPM.
    StepRow{"asus",
            "tpm",
            kIntel,
            "Ve a Advanced y entra a PCH-FW Configuration.",
            {"Advanced", "PCH-FW Configuration"},
            ""},
    StepRow{"asus", "tpm", kAmd, kAmdTpm, {"Advanced", "AMD fTPM configuration"}, ""},
    StepRow{"asus",
            "tpm",
            kIntel,
            "Activa el TPM del procesador.",
            {"Advanced", "PCH-FW Configuration", "PTT"},
            "Enable"},
    StepRow{"asus",
            "tpm",
            kAmd,
            "Activa el TPM del procesador.",
            {"Advanced", "AMD fTPM configuration", "TPM Device Selection"},
            "Firmware TPM"},
    StepRow{"msi",
            "tpm",
            kAll,
            "Ve a SETTINGS → Security → Trusted Computing y activa el dispositivo de seguridad.",
            {"SETTINGS", "Security", "Trusted Computing", "Security Device Support"},
            "Enable"},
    StepRow{"msi",
            "tpm",
            kIntel,
            "En la misma pantalla elige el TPM del procesador.",
            {"SETTINGS", "Security", "Trusted Computing", "TPM Device Selection"},
            "PTT"},
    StepRow{"msi",
            "tpm",
            kAmd,
            "En la misma pantalla elige el TPM del procesador.",
            {"SETTINGS", "Security", "Trusted Computing", "TPM Device Selection"},
            "AMD fTPM"},
    StepRow{"gigabyte",
            "tpm",
            kIntel,
            "Ve a Settings → Miscellaneous y activa el TPM del procesador.",
            {"Settings", "Miscellaneous", "Intel Platform Trust Technology (PTT)"},
            "Enabled"},
    StepRow{"gigabyte",
            "tpm",
            kAmd,
            "Ve a Settings → Miscellaneous y activa el TPM del procesador.",
            {"Settings", "Miscellaneous", "AMD CPU fTPM"},
            "Enabled"},
    StepRow{"asrock",
            "tpm",
            kIntel,
            "Ve a Security y activa Intel PTT.",
            {"Security", "Intel(R) Platform Trust Technology"},
            "Enabled"},
    StepRow{"asrock",
            "tpm",
            kAmd,
            "Ve a Advanced → CPU Configuration y activa el fTPM.",
            {"Advanced", "CPU Configuration", "AMD fTPM switch"},
            "AMD CPU fTPM"},
    // The memory profile.
    StepRow{"asus",
            "xmp",
            kIntel,
            "Ve a Ai Tweaker y elige el perfil de memoria (también está en EZ Mode como «X.M.P./EXPO»).",
            {"Ai Tweaker", "Ai Overclock Tuner"},
            "XMP I"},
    StepRow{"asus",
            "xmp",
            kAmdDdr5,
            "Ve a Ai Tweaker y elige el perfil de memoria (también está en EZ Mode como «X.M.P./EXPO»).",
            {"Ai Tweaker", "Ai Overclock Tuner"},
            "EXPO I"},
    StepRow{"asus",
            "xmp",
            kAmdOther,
            "Ve a Ai Tweaker y elige el perfil de memoria (también está en EZ Mode como «X.M.P./EXPO»).",
            {"Ai Tweaker", "Ai Overclock Tuner"},
            "D.O.C.P."},
    StepRow{"msi",
            "xmp",
            kIntel,
            "Ve a OC y elige el perfil de memoria (en EZ Mode es el botón XMP/EXPO de arriba).",
            {"OC", "Extreme Memory Profile (XMP)"},
            "Profile 1"},
    StepRow{"msi",
            "xmp",
            kAmdDdr5,
            "Ve a OC y elige el perfil de memoria (en EZ Mode es el botón XMP/EXPO de arriba).",
            {"OC", "AMD EXPO"},
            "Profile 1"},
    StepRow{"msi",
            "xmp",
            kAmdOther,
            "Ve a OC y elige el perfil de memoria (en EZ Mode es el botón XMP/EXPO de arriba).",
            {"OC", "A-XMP"},
            "Profile 1"},
    StepRow{"gigabyte",
            "xmp",
            kIntel,
            "Ve a Tweaker y elige el perfil de memoria (en Easy Mode es el interruptor XMP/EXPO).",
            {"Tweaker", "Extreme Memory Profile (X.M.P.)"},
            "Profile1"},
    StepRow{"gigabyte",
            "xmp",
            kAmd,
            "Ve a Tweaker y elige el perfil de memoria (en Easy Mode es el interruptor XMP/EXPO).",
            {"Tweaker", "Extreme Memory Profile / EXPO"},
            "Profile1"},
    StepRow{"asrock",
            "xmp",
            kAll,
            "Ve a OC Tweaker → DRAM Configuration y carga el perfil (en algunas versiones se llama «Load XMP "
            "Setting»).",
            {"OC Tweaker", "DRAM Configuration", "DRAM Profile Setting"},
            "XMP/EXPO Profile 1"},
};

// The path of the last step, saving and restarting, by maker.
struct SaveRow {
  // Must equal a BiosVendor key; a maker without a row here gets a guide without the closing save
  // step.
  std::string_view vendor;
  // Shorter paths leave empty names at the end, where path_of stops.
  std::array<std::string_view, 3> path;
};
constexpr std::array kSaveSteps{
    SaveRow{"asus", {"Exit", "Save Changes & Reset"}},
    SaveRow{"msi", {"SETTINGS", "Save & Exit", "Save Changes and Reboot"}},
    SaveRow{"gigabyte", {"Save & Exit", "Save & Exit Setup"}},
    SaveRow{"asrock", {"Exit", "Save Changes and Exit"}},
};

struct TopicRow {
  std::string_view topic;
  std::string_view title;
};
// The topics a guide can be built for. A new one needs rows in kTopicSteps and a branch in
// topic_warning, which otherwise gives it the memory profile warning.
constexpr std::array kTopics{
    TopicRow{"secureboot", "Activar Secure Boot"},
    TopicRow{"tpm", "Activar TPM 2.0"},
    TopicRow{"xmp", "Activar el perfil XMP / EXPO de la RAM"},
};

// Goes with the secureboot topic, whose steps for these makers turn CSM off or set pure UEFI mode.
// A Windows installed for legacy boot depends on CSM, hence the conversion to GPT beforehand.
constexpr std::string_view kLegacyBootWarning =
    "Tu Windows arranca en modo heredado (BIOS/MBR). Si desactivas CSM así, la PC no iniciará. Antes "
    "convierte el "
    "disco a GPT: abre Símbolo del sistema como administrador y ejecuta «mbr2gpt /validate /allowFullOS» y, "
    "si dice "
    "que es válido, «mbr2gpt /convert /allowFullOS». Haz una copia de seguridad antes.";
// The counterpart of the legacy warning; boots_legacy_or_may decides which of the two is shown.
constexpr std::string_view kUefiBootWarning =
    "Tu Windows ya arranca en UEFI con disco GPT: puedes desactivar CSM sin riesgo.";
// Shown for the tpm topic whatever the firmware and the disk are.
constexpr std::string_view kTpmWarning =
    "Si usas BitLocker, ten a la mano tu clave de recuperación (cuenta Microsoft → Dispositivos): cambiar el "
    "TPM "
    "puede pedirla al reiniciar.";
constexpr std::string_view kXmpWarning =
    "Si la PC no arranca después de activar el perfil, espera: la placa suele reintentar y volver a valores "
    "seguros. "
    "Si no, limpia la CMOS (botón o puente «CLR_CMOS») y prueba el perfil 2 o una velocidad un paso menor.";
constexpr std::string_view kGuideNote =
    "Los nombres pueden variar un poco según la versión de BIOS. Si no encuentras una opción, abre el manual "
    "de tu "
    "modelo con el enlace.";

// Returns a copy, with an empty text for an absent member. A member that is present but null stays
// null, so callers still have to test its value.
Json member_or_empty_text(const Json& value, std::string_view key) {
  const Json* member = base::json_member(value, key);
  return member ? *member : Json("");
}

using base::member_or_null;

// A null or otherwise empty value gives no text at all, so the printed form of a null is not
// searched for processor names.
std::string present_text(const Json& value) {
  return base::json_truthy(value) ? base::py_str(value) : std::string();
}

// Stops at the first empty name, so {"Boot", "CSM Support"} in a row of four gives two entries. A
// name placed after a gap would be lost. The views point into the constant tables and stay valid.
std::vector<std::string_view> path_of(std::span<const std::string_view> names) {
  std::vector<std::string_view> path;
  for (const std::string_view name : names) {
    if (name.empty()) break;
    path.push_back(name);
  }
  return path;
}

// The result points into the constant table, so it needs no owner; null marks an unknown topic.
const TopicRow* find_topic(std::string_view topic) {
  for (const TopicRow& row : kTopics) {
    if (row.topic == topic) return &row;
  }
  return nullptr;
}

// A CSM switched off is safe only on a PC known to boot in UEFI mode from a GPT disk; with the
// firmware type unknown, the disk must be known to be GPT.
bool boots_legacy_or_may(const Json& firmware, const Json& disk_style) {
  // The disk style is compared in upper case, so "gpt" counts as GPT, while the firmware must
  // match "BIOS" or "UEFI" exactly.
  const std::string style = base::to_upper_utf8(base::py_str(disk_style));
  // Either sign of a legacy setup is enough: UEFI firmware with an MBR disk still gets the legacy
  // warning.
  if (firmware == "BIOS" || style == "MBR") return true;
  const bool firmware_known = firmware == "UEFI";
  // With the firmware unknown, a GPT disk gives false and an unknown disk gives true. With UEFI
  // firmware, an unknown disk gives false.
  return !firmware_known && style != "GPT";
}

// Expects a topic found in kTopics: the last return is meant for "xmp" but answers for whatever is
// neither of the two named topics.
std::string_view topic_warning(std::string_view topic, const Json& firmware, const Json& disk_style) {
  if (topic == "secureboot")
    return boots_legacy_or_may(firmware, disk_style) ? kLegacyBootWarning : kUefiBootWarning;
  if (topic == "tpm") return kTpmWarning;
  return kXmpWarning;
}

// The restart into the setup is offered (guide_json's can_reboot_fw) only to a PC seen starting
// through UEFI; without it the first step names the key alone.
Json guide_steps(const BiosVendor& vendor, std::string_view topic, unsigned platform, bool restart_offered) {
  Json steps = Json::array();
  steps.push_back(make_guide_step(
      restart_offered
          ? fmt::format("Entra a la BIOS: reinicia y pulsa {} repetidamente al encender, o usa el botón "
                        "«Reiniciar a la BIOS» de abajo.",
                        vendor.setup_key)
          : fmt::format("Entra a la BIOS: reinicia y pulsa {} repetidamente al encender.", vendor.setup_key),
      {}, std::nullopt));
  steps.push_back(make_guide_step(vendor.mode_hint, {}, std::nullopt));
  for (const StepRow& row : kTopicSteps) {
    // The platform argument holds a single bit, so the AND tests membership. For AMD with DDR5 the
    // bit is 2: a kAmd row gives 6 & 2 = 2 and is kept, a kIntel row gives 1 & 2 = 0 and is
    // skipped.
    if (row.vendor != vendor.key || row.topic != topic || (row.platforms & platform) == 0) continue;
    steps.push_back(
        make_guide_step(row.text, path_of(row.path),
                        row.value.empty() ? std::nullopt : std::optional<std::string_view>(row.value)));
  }
  for (const SaveRow& row : kSaveSteps) {
    if (row.vendor == vendor.key)
      steps.push_back(make_guide_step("Guarda y reinicia: F10 → Yes, o desde el menú de salida.",
                                      path_of(row.path), "Yes"));
  }
  return steps;
}

}  // namespace

// Each step has the same three keys, so a reader needs no test for their presence: without menus
// the path is an empty array, and without a value to set the value is null.
Json make_guide_step(std::string_view text, const std::vector<std::string_view>& path,
                     std::optional<std::string_view> value) {
  Json step = Json::object();
  step["text"] = text;
  step["path"] = Json::array();
  for (const std::string_view name : path) step["path"].push_back(name);
  step["value"] = value ? Json(*value) : Json(nullptr);
  return step;
}

Json bios_guide(std::string_view topic, const Json& board, const Json& cpu, const Json& ddr,
                const Json& firmware, const Json& disk_style, const BiosSites& sites) {
  const Json maker = member_or_empty_text(board, "Manufacturer");
  const Json product = member_or_empty_text(board, "Product");
  const auto key = board_vendor(maker, product);
  // The vendor stays null both when the board is not recognized and when its key has no entry.
  // Later uses must test the pointer first.
  const BiosVendor* vendor = key ? find_bios_vendor(*key) : nullptr;

  const std::string cpu_text = base::to_lower_utf8(present_text(cpu));
  // Whatever names neither AMD nor Ryzen counts as Intel, an absent processor included.
  const bool amd = cpu_text.find("amd") != std::string::npos || cpu_text.find("ryzen") != std::string::npos;
  // An absent memory type is treated as DDR5 when the steps are chosen, while the guide's "ddr"
  // field below keeps the value as it was given.
  const std::string memory = base::json_truthy(ddr) ? base::py_str(ddr) : "DDR5";
  // "Ryzen 7" with "DDR4" gives kAmdOther, which on an ASUS board selects the D.O.C.P. row; with
  // "DDR5" it selects EXPO I. For Intel the memory makes no difference.
  const unsigned platform = !amd ? kIntel : memory == "DDR5" ? kAmdDdr5 : kAmdOther;

  // The product makes the narrower search; the maker stands in when there is none. The reference
  // is bound to one of the two locals above, so it is valid until the function returns.
  const Json& model = base::json_truthy(product) ? product : maker;
  // For a known maker the search is limited to that maker's own domain; otherwise it runs without
  // a limit.
  const std::string site = vendor ? fmt::format("site:{}", vendor->domain) : std::string();
  // The query is plain text at this point; form_encode turns its spaces and colon into a form that
  // fits a URL, so it must not be encoded earlier.
  const std::string query = fmt::format("{} manual BIOS {}", base::py_str(model), site);
  std::string board_name = board_maker_name(maker, product);
  if (board_name.empty()) board_name = "tu placa base";

  const TopicRow* known_topic = find_topic(topic);
  Json guide = Json::object();
  guide["topic"] = topic;
  // An unknown topic serves as its own title, so the field is filled in both outcomes.
  guide["title"] = known_topic ? known_topic->title : topic;
  guide["board"] = board_name;
  guide["manual_url"] = sites.search + "/search?q=" + form_encode(query);
  guide["platform"] = amd ? "AMD" : "Intel";
  guide["ddr"] = ddr;
  // Both are needed: guide_steps dereferences the vendor, and topic_warning relies on a known
  // topic. The "found" field tells a reader which set of keys follows, brand, tabs, steps,
  // warnings and note or else msg and detail.
  if (vendor && known_topic) {
    guide["found"] = true;
    guide["brand"] = vendor->name;
    guide["tabs"] = Json::array();
    for (const std::string_view menu : vendor->menus) guide["tabs"].push_back(menu);
    // This test has to agree with can_reboot_fw in guide_json, because the first step then
    // mentions a restart button that the user must be able to find.
    guide["steps"] = guide_steps(*vendor, topic, platform, firmware == "UEFI");
    guide["warnings"] = Json::array({topic_warning(topic, firmware, disk_style)});
    guide["note"] = kGuideNote;
  } else {
    guide["found"] = false;
    guide["msg"] = "Información no encontrada con el fabricante";
    guide["detail"] = fmt::format(
        "No hay una guía específica para {}. Busca el manual de tu placa con el enlace de abajo: la opción "
        "suele "
        "estar en los menús Security, Boot o Advanced.",
        board_name);
  }
  return guide;
}

// Takes the inputs from one info object. An absent entry arrives as null: a null firmware offers
// no restart and leaves the disk style to choose the secureboot warning, and a null processor
// leads to the Intel steps.
Json guide_json(const Json& info, std::string_view topic, const BiosSites& sites) {
  Json guide = bios_guide(topic, member_or_null(info, "board"), member_or_null(info, "cpu"),
                          member_or_null(info, "ddr"), member_or_null(info, "firmware"),
                          member_or_null(info, "disk_style"), sites);
  guide["can_reboot_fw"] = member_or_null(info, "firmware") == "UEFI";
  return guide;
}

}  // namespace vq::hardware
