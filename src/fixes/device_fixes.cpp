#include "fixes/device_fixes.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>

#include "base/counted_text.h"
#include "base/unicode.h"
#include "core/registry.h"
#include "fixes/defender_exclusions.h"
#include "fixes/qos_policies.h"
#include "fixes/registry_backup.h"

namespace vq::fixes {
namespace {

constexpr std::array<std::string_view, 6> kExcludedMarkers{"interrupt", "itr", "offload",
                                                           "lso",       "rsc", "checksum"};

FixOutcome run_msi_mode(FixContext& context) {
  std::optional<std::vector<MsiCandidate>> devices =
      context.services.msi_devices ? context.services.msi_devices() : std::vector<MsiCandidate>{};
  if (!devices) {
    return fix_reply(
        false,
        "Windows no respondió a la consulta de dispositivos PCI (PowerShell): no se cambió nada. "
        "Vuelve a intentarlo en un momento.");
  }
  std::vector<MsiCandidate> pending;
  for (MsiCandidate& device : *devices) {
    if (!device.enabled) pending.push_back(std::move(device));
  }
  if (pending.empty()) return fix_reply(true, "MSI Mode ya estaba activado en GPU y red.");
  std::optional<std::string> error;
  {
    auto backup = context.backup.lock();
    for (const MsiCandidate& device : pending) {
      error = backed_up_write(context, *backup, "HKLM", device.path, "MSISupported", core::RegDword{1});
      if (error) break;
    }
    (void)history::save_change_backup(*backup);
  }
  if (error) return base::failure(*error);
  return fix_reply_reboot(
      true, fmt::format("MSI Mode activado en {}. Reinicia la PC para que tome efecto.",
                        base::counted_text(pending.size(), "1 dispositivo", "{} dispositivos")));
}

// The new text as a number when the value is a DWORD now, else as a text.
core::RegValue nic_value(const NicChange& change) {
  const std::optional<core::RegValue> now = core::reg_read_value("HKLM", change.key, change.name);
  if (now && std::holds_alternative<core::RegDword>(*now)) {
    std::uint32_t number = 0;
    std::from_chars(change.want.data(), change.want.data() + change.want.size(), number);
    return core::RegDword{number};
  }
  return core::RegSz{change.want};
}

FixOutcome run_nic_tune(FixContext& context) {
  const std::optional<std::vector<NicChange>> read =
      context.services.nic_changes ? context.services.nic_changes() : std::vector<NicChange>{};
  if (!read) {
    return fix_reply(
        false,
        "Windows no respondió a la consulta de adaptadores de red (PowerShell): no se cambió nada. "
        "Vuelve a intentarlo en un momento.");
  }
  const std::vector<NicChange>& changes = *read;
  if (changes.empty()) {
    return fix_reply(true, "Tu tarjeta de red ya tiene apagado el ahorro de energía (EEE) y RSS activo.");
  }
  std::size_t count = 0;
  std::optional<std::string> error;
  {
    auto backup = context.backup.lock();
    for (const NicChange& change : changes) {
      if (is_excluded_nic_property(change.name)) continue;
      error = backed_up_write(context, *backup, "HKLM", change.key, change.name, nic_value(change));
      if (error) break;
      ++count;
    }
    (void)history::save_change_backup(*backup);
  }
  if (error) return base::failure(*error);
  return fix_reply_reboot(
      true, fmt::format("Listo: {} en tu tarjeta de red (sin tocar Interrupt Moderation ni Offloads). "
                        "Aplica al reconectar la red o reiniciar la PC.",
                        base::counted_text(count, "1 ajuste de ahorro de energía/RSS aplicado",
                                           "{} ajustes de ahorro de energía/RSS aplicados")));
}

base::Json string_array(const std::vector<std::string>& texts) {
  base::Json array = base::Json::array();
  for (const std::string& text : texts) array.push_back(text);
  return array;
}

base::Json qos_item(const std::vector<std::string>& names) {
  base::Json item = base::Json::object();
  item["k"] = "qos_dscp";
  item["keys"] = string_array(names);
  return item;
}

// Exclusions stopped part way keep those made before: the player learns that the change point is real.
constexpr std::string_view kSomeExcludedOne =
    "1 carpeta sí quedó excluida y está en el historial de cambios para deshacerlo.";
constexpr std::string_view kSomeExcludedMany =
    "{} carpetas sí quedaron excluidas y están en el historial de cambios para deshacerlo.";

// A script that stopped part way left what it made: the player learns that the change point is real.
constexpr std::string_view kSomeQosPoliciesMade =
    " Algunas políticas sí se crearon y quedan en el historial de cambios para deshacerlas.";

FixOutcome run_qos_dscp(FixContext& context) {
  // A script that stopped part way, or a program ended while it ran, may have made some policies: all
  // five are recorded before it runs, so that the revert removes whatever exists. A whole run makes
  // the same five, so the record stands as it is.
  const base::Json ahead = qos_item(qos_policy_names());
  context.history.add_item(ahead);
  const QosApplyOutcome outcome = qos_policies_apply(context);
  if (outcome.error) {
    // Without the rights the script stops at its first command, before any policy is made (policies
    // still there are an earlier point's); and with no policy left in Windows the revert would have
    // nothing to remove. Either way nothing changed.
    if (*outcome.error == kPermissionRefused || !any_qos_policy_exists(context)) {
      context.history.retract_item(ahead);
      return base::failure(*outcome.error);
    }
    return base::failure(*outcome.error + std::string(kSomeQosPoliciesMade));
  }
  return fix_reply(
      true, "Políticas QoS de Windows (DSCP 46 · UDP) creadas para los juegos (con respaldo para deshacer).");
}

// The folders by kind, each with the count it agrees with: game folders first, then shader caches.
std::vector<std::string> folder_kinds(const std::vector<std::string>& folders,
                                      const std::vector<std::string>& game_folders) {
  const auto games =
      static_cast<std::size_t>(std::count_if(folders.begin(), folders.end(), [&](const auto& folder) {
        return std::find(game_folders.begin(), game_folders.end(), folder) != game_folders.end();
      }));
  std::vector<std::string> kinds;
  if (games > 0) kinds.push_back(base::counted_text(games, "1 carpeta del juego", "{} carpetas del juego"));
  if (folders.size() > games) {
    kinds.push_back(base::counted_text(folders.size() - games, "1 caché de shaders", "{} cachés de shaders"));
  }
  return kinds;
}

// The sentence of a set of excluded folders: both kinds named, or one kind in the singular or plural.
struct ExcludedTexts {
  std::string_view both;
  std::string_view one;
  std::string_view many;
};

constexpr ExcludedTexts kExcludedNow{"Listo: {} y {} excluidas en Windows Defender.",
                                     "Listo: {} excluida en Windows Defender.",
                                     "Listo: {} excluidas en Windows Defender."};
constexpr ExcludedTexts kExcludedBefore{"{} y {} ya estaban excluidas en Windows Defender.",
                                        "{} ya estaba excluida en Windows Defender.",
                                        "{} ya estaban excluidas en Windows Defender."};

std::string excluded_text(const ExcludedTexts& texts, const std::vector<std::string>& folders,
                          const std::vector<std::string>& game_folders) {
  const std::vector<std::string> kinds = folder_kinds(folders, game_folders);
  if (kinds.size() == 2) return fmt::format(fmt::runtime(texts.both), kinds[0], kinds[1]);
  return fmt::format(fmt::runtime(folders.size() == 1 ? texts.one : texts.many), kinds[0]);
}

FixOutcome run_defender_exclusions(FixContext& context) {
  const base::Json info =
      context.services.analysis_info ? context.services.analysis_info() : base::Json::object();
  const std::optional<DefenderExclusionPlan> plan = defender_exclusion_candidates(context, info);
  // Without the current list nothing can be said to be excluded already.
  if (!plan) return fix_reply(false, "No se pudo leer la lista de exclusiones de Windows Defender.");
  if (plan->candidates.empty()) {
    return fix_reply(
        false,
        "No se encontró ninguna carpeta del juego ni caché de shaders en esta PC: no hay nada que "
        "excluir en Windows Defender.");
  }
  if (plan->missing.empty())
    return fix_reply(true, excluded_text(kExcludedBefore, plan->candidates, plan->game_folders));
  // Every folder is recorded before the first is excluded, so that a program ended part way leaves the
  // revert all it may have added; once the outcome is known the record names only those.
  const auto exclusions_item = [](const std::vector<std::string>& paths) {
    base::Json item = base::Json::object();
    item["k"] = "defender_excl";
    item["paths"] = string_array(paths);
    return item;
  };
  const base::Json ahead = exclusions_item(plan->missing);
  context.history.add_item(ahead);
  const DefenderAddOutcome added = add_defender_exclusions(context, plan->missing);
  if (added.added.empty()) {
    context.history.retract_item(ahead);
  } else if (added.added != plan->missing) {
    context.history.replace_item(ahead, exclusions_item(added.added));
  }
  if (added.error && !added.added.empty()) {
    return base::failure(*added.error + " " +
                         base::counted_text(added.added.size(), kSomeExcludedOne, kSomeExcludedMany));
  }
  if (added.error) return base::failure(*added.error);
  return fix_reply(true, excluded_text(kExcludedNow, added.added, plan->game_folders));
}

struct DeviceFix {
  std::string_view id;
  FixOutcome (*run)(FixContext&);
};

constexpr std::array kDeviceFixes{
    DeviceFix{"msi_mode", run_msi_mode},
    DeviceFix{"nic_tune", run_nic_tune},
    DeviceFix{"qos_dscp", run_qos_dscp},
    DeviceFix{"defender_excl", run_defender_exclusions},
};

}  // namespace

bool is_excluded_nic_property(std::string_view value_name) {
  const std::string low = base::ascii_lower(value_name);
  for (std::string_view marker : kExcludedMarkers) {
    if (low.find(marker) != std::string::npos) return true;
  }
  return false;
}

std::vector<std::string> device_fix_ids() {
  std::vector<std::string> ids;
  for (const DeviceFix& fix : kDeviceFixes) ids.emplace_back(fix.id);
  return ids;
}

std::optional<FixOutcome> apply_device_fix(FixContext& context, std::string_view id) {
  for (const DeviceFix& fix : kDeviceFixes) {
    if (fix.id == id) return fix.run(context);
  }
  return std::nullopt;
}

}  // namespace vq::fixes
