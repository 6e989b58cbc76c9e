/*
 * Judges the power plan, the processor's maximum state, the X3D driver and a pending restart from
 * readings already taken, and builds a check row for each. The core is a rule table that
 * power_plan_row walks, sorting bad values into needed changes and optional ones. The plan's
 * identity is then weighed before those findings, so a plan that is itself unsuitable is reported
 * as such whatever its settings say. Fixes are only described here, as actions attached to the
 * rows with the question to ask the player.
 */
#include "checks/power_checks.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "base/json_lookup.h"
#include "base/unicode.h"
#include "checks/check_categories.h"
#include "common/check_rows.h"

namespace vq::checks {

namespace {

using common::CheckStatus;

// One second under an hour: a disk timeout of 3599 is reported, 3600 is not.
constexpr std::uint32_t kLongestQuickDiskIdle = 3599;  // seconds; 0 is never
constexpr std::int64_t kFullProcessorState = 100;
constexpr std::string_view kPlanName = "Plan de energía";
constexpr std::string_view kStandardRec = "Equilibrado (sin ahorro en turbo, PCIe y USB)";
// Named apart because power_plan_row treats this setting as advice: it can add a note but cannot
// turn the row yellow.
constexpr std::string_view kDiskIdleKey = "DISKIDLE";

using LabelNotes = std::vector<std::pair<std::string, std::string>>;

// The flag picks the wording of the button and its question. It must agree with the row's own
// text, since one version announces a change of plan and the other promises to keep the current
// one.
base::Json plan_fix(bool switch_to_balanced) {
  if (switch_to_balanced) {
    return common::make_fix_action("Cambiar a Equilibrado y ajustar PCIe/USB",
                                   "¿Cambiar el plan de energía a Equilibrado (compatible con Windows Thread "
                                   "Director) y quitar el ahorro en turbo del procesador, PCI Express y USB?",
                                   false);
  }
  return common::make_fix_action("Ajustar turbo, PCIe y USB",
                                 "¿Quitar el ahorro de energía solo en turbo del procesador, PCI Express y "
                                 "USB (conservando tu plan actual)?",
                                 false);
}

// False when the plan could not be read. The comparison is exact, so a GUID in another letter case
// does not match.
bool is_guid(const std::optional<PowerScheme>& scheme, std::string_view guid) {
  return scheme && scheme->guid.size() == guid.size() && scheme->guid == guid;
}

// Fixes the id, category, name and recommendation, so that the branches of power_plan_row differ
// only in status, value, detail and action.
base::Json plan_row(CheckStatus status, std::string value, std::string_view detail, base::Json action) {
  return common::make_check_row("power_plan", kCatWindows, kPlanName, status, std::move(value), kStandardRec,
                                detail, std::move(action));
}

}  // namespace

// Each test gets the plugged-in (AC) value and says whether it is bad. Boost is bad only at 0,
// link and USB saving at anything but 0, and the disk timeout from 1 to 3599, as 0 means never.
// The order of the entries is also the order in which the labels appear in the row's text.
const std::array<PowerSettingRule, 4> kPowerSettingRules{
    PowerSettingRule{"SUB_PROCESSOR", "PERFBOOSTMODE", "Modo de aumento de rendimiento del procesador",
                     "el turbo del procesador está apagado", 2, [](std::uint32_t ac) { return ac == 0; }},
    PowerSettingRule{"SUB_PCIEXPRESS", "ASPM", "Administración de energía del vínculo PCI Express",
                     "la tarjeta gráfica y el SSD NVMe entran en ahorro entre accesos", 0,
                     [](std::uint32_t ac) { return ac != 0; }},
    PowerSettingRule{kUsbSubgroup, kUsbSelectiveSuspend, "Suspensión selectiva de USB",
                     "el mouse, el control o la interfaz de audio pueden suspenderse un instante", 0,
                     [](std::uint32_t ac) { return ac != 0; }},
    PowerSettingRule{"SUB_DISK", kDiskIdleKey, "Apagar el disco duro tras",
                     "los discos se apagan y tardan en despertar", 0,
                     [](std::uint32_t ac) { return ac >= 1 && ac <= kLongestQuickDiskIdle; }},
};

// Needs INTEL in the name in any case, so another maker's processor is false even if the topology
// says hybrid. "Intel Core Ultra 7" passes on its name alone because of "ULTRA " with the space;
// other Intel names need the topology's "hybrid" to be true, and a missing member counts as no.
bool is_hybrid_intel(std::string_view cpu_name, const base::Json& topology) {
  const std::string upper = base::to_upper_utf8(cpu_name);
  if (upper.find("INTEL") == std::string::npos) return false;
  return upper.find("ULTRA ") != std::string::npos ||
         base::json_bool(base::json_member(topology, "hybrid")) == true;
}

base::Json x3d_driver_row(bool installed) {
  constexpr std::string_view kName = "Driver AMD 3D V-Cache (X3D de 2 CCD)";
  if (installed) {
    return common::make_check_row(
        "x3d_driver", kCatCpuMemory, kName, CheckStatus::green, "Instalado", "Instalado",
        "Ubica VQ en los núcleos con 3D V-Cache. Deja la Xbox Game Bar habilitada (no hace "
        "falta grabar): el driver la usa para reconocer los juegos.");
  }
  return common::make_check_row(
      "x3d_driver", kCatCpuMemory, kName, CheckStatus::red, "No instalado", "Instalado",
      "Tu Ryzen X3D tiene dos grupos de núcleos y solo uno lleva la caché extra. Sin este driver VQ puede "
      "correr en "
      "el grupo sin caché y perder bastante rendimiento. Instala el driver de chipset AMD más reciente "
      "(incluye «AMD "
      "3D V-Cache Performance Optimizer») y revisa en la BIOS que CPPC esté en Enabled.",
      common::make_open_action("Descargar drivers de chipset AMD", kAmdChipsetDriversUrl));
}

// Uses the same row id as power_plan_row but looks at the plan alone, not at its settings. Any
// plan other than Balanced is yellow, and so is an unreadable one, shown as "?".
base::Json x3d_power_plan_row(const std::optional<PowerScheme>& scheme) {
  const bool balanced = is_guid(scheme, kBalancedPlan);
  return common::make_check_row(
      "power_plan", kCatWindows, kPlanName, balanced ? CheckStatus::green : CheckStatus::yellow,
      scheme ? scheme->name : std::string("?"), "Equilibrado (CPU X3D de 2 CCD)",
      "Con Ryzen X3D de dos CCD, AMD recomienda Equilibrado para que el driver ubique el juego en los "
      "núcleos con "
      "V-Cache.",
      balanced ? base::Json(nullptr)
               : common::make_fix_action("Cambiar a Equilibrado",
                                         "¿Cambiar el plan de energía a Equilibrado?", false));
}

// The branches run from the plan's identity to its settings, and the first that applies returns:
// power saver, performance plan, no setting read, settings that still save energy, and finally
// green. Moving the settings test up would offer to keep a plan that the earlier branches ask to
// replace.
base::Json power_plan_row(const std::optional<PowerScheme>& scheme, const std::vector<PowerValue>& values,
                          bool hybrid_intel) {
  LabelNotes needed;
  LabelNotes optional;
  bool judged_setting = false;
  for (const PowerSettingRule& rule : kPowerSettingRules) {
    const auto value =
        std::find_if(values.begin(), values.end(), [&](const PowerValue& v) { return v.key == rule.key; });
    // A setting that was not read is passed over, neither good nor bad.
    if (value == values.end()) continue;
    // Set before the value is judged, so a good reading counts too. The disk timeout does not
    // count: with it as the only reading, the plan is still handled as one whose settings are
    // unknown.
    if (rule.key != kDiskIdleKey) judged_setting = true;
    if (!rule.bad(value->ac)) continue;
    (rule.key == kDiskIdleKey ? optional : needed).emplace_back(rule.label, rule.reason);
  }
  const std::string name = scheme ? scheme->name : std::string();
  // `name` stays empty when unknown because a later branch shows its own word for that; `shown` is
  // the form for use inside sentences.
  const std::string shown = name.empty() ? std::string("Plan activo") : name;
  // Starts with a space, so it can be appended straight after a sentence and vanishes when there
  // is nothing optional.
  const std::string optional_text =
      optional.empty() ? std::string() : fmt::format(" Opcional: {}.", join_label_notes(optional));

  if (is_guid(scheme, kPowerSaverPlan)) {
    return plan_row(
        CheckStatus::yellow, shown,
        "El plan Economizador recorta frecuencias del procesador y mete tirones. Cambia a Equilibrado sin "
        "ahorro en turbo, PCI Express ni USB.",
        plan_fix(true));
  }
  // Both the GUID and the name are offered, each empty when no plan was read.
  if (is_performance_plan(scheme ? std::optional(scheme->guid) : std::nullopt,
                          scheme ? std::optional(scheme->name) : std::nullopt)) {
    const std::string saving = needed.empty()
                                   ? std::string()
                                   : fmt::format(" Además ahorra energía en: {}.", join_label_notes(needed));
    // The processor type changes only the explanation; the yellow status and the offer to switch
    // plans are the same for both.
    const std::string detail =
        hybrid_intel
            ? fmt::format(
                  "⚠ Tu plan «{}» puede deshabilitar o desajustar Windows Thread Director en tu procesador "
                  "híbrido (P-cores + E-cores), mandando hilos del juego a núcleos lentos.{}{} "
                  "Recomendación: "
                  "cambia a Equilibrado y quita el ahorro solo en turbo del procesador, PCI Express y USB.",
                  shown, saving, optional_text)
            : fmt::format(
                  "⚠ Tu plan «{}» puede deshabilitar Windows Thread Director y no hace falta en Windows "
                  "11.{}{} "
                  "Recomendación: usa Equilibrado y quita el ahorro solo en turbo del procesador, PCI "
                  "Express "
                  "y USB.",
                  shown, saving, optional_text);
    return plan_row(CheckStatus::yellow, fmt::format("{} (afecta Thread Director)", shown), detail,
                    plan_fix(true));
  }
  // With no settings to go by, the plan's identity decides: Balanced is green, anything else
  // yellow. No plan and no readings give "Desconocido" in yellow, with the fix that leaves the
  // plan alone.
  if (!judged_setting) {
    const std::string value = name.empty() ? std::string("Desconocido") : name;
    if (is_guid(scheme, kBalancedPlan)) {
      return plan_row(CheckStatus::green, value,
                      "Plan Equilibrado activo (compatible con Windows Thread Director).", nullptr);
    }
    return plan_row(CheckStatus::yellow, value,
                    "Usa Equilibrado sin ahorro en turbo del procesador, PCI Express ni USB.",
                    plan_fix(false));
  }
  // Balanced with USB suspension at 1 lands here as yellow. With USB at 0 and a disk timeout of
  // 1200 it goes on to green, and the disk appears only as the optional note.
  if (!needed.empty()) {
    return plan_row(
        CheckStatus::yellow, shown,
        fmt::format("Tu plan «{}» todavía ahorra energía en: {}.{} El botón ajusta solo esas opciones "
                    "dentro de tu plan actual (sin cambiar a Alto/Máximo rendimiento).",
                    shown, join_label_notes(needed), optional_text),
        plan_fix(false));
  }
  return plan_row(
      CheckStatus::green, fmt::format("{} (turbo, PCIe y USB sin ahorro)", shown),
      fmt::format("Plan «{}» listo para jugar: compatible con Windows Thread Director, turbo del procesador "
                  "activo, PCI Express y USB sin ahorro de energía.{}",
                  shown, optional_text),
      nullptr);
}

// An unread value gives no row at all, rather than a gray one.
std::optional<base::Json> cpu_max_state_row(const std::optional<std::int64_t>& ac_index) {
  if (!ac_index) return std::nullopt;
  constexpr std::string_view kName = "Estado máximo del procesador";
  // From 100 up the row is green and shows a fixed "100%"; 99 is already red and shows "99%".
  if (*ac_index >= kFullProcessorState) {
    return common::make_check_row("cpu_max_state", kCatWindows, kName, CheckStatus::green, "100%", "100%",
                                  "");
  }
  return common::make_check_row(
      "cpu_max_state", kCatWindows, kName, CheckStatus::red, fmt::format("{}%", *ac_index), "100%",
      "Tu plan de energía está limitando el CPU.",
      common::make_fix_action("Poner al 100%", "¿Fijar el estado máximo del procesador en 100%?", false));
}

// Carries no action in either state: the yellow row only advises restarting, and the green one has
// an empty detail.
base::Json reboot_row(bool pending) {
  return common::make_check_row(
      "reboot", kCatWindows, "Reinicio pendiente", pending ? CheckStatus::yellow : CheckStatus::green,
      pending ? "Sí" : "No", "No",
      pending ? "Hay actualizaciones o cambios que esperan reinicio; reinicia antes de jugar." : "");
}

}  // namespace vq::checks
