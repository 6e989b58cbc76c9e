#include "fixes/app_fixes.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>
#include <variant>

#include "base/file_path.h"
#include "base/text_lines.h"
#include "base/unicode.h"
#include "core/input_settings.h"
#include "core/processes.h"
#include "core/registry_delete.h"
#include "core/state_files.h"
#include "driver/driver_check_item.h"
#include "driver/driver_fix_apply.h"
#include "driver/driver_fixes.h"
#include "fixes/registry_backup.h"
#include "gamesettings/bf6_fixes.h"
#include "gamesettings/bf6_options.h"
#include "gamesettings/dlss_recommendation.h"
#include "gamesettings/dlss_state.h"

namespace vq::fixes {
namespace {

using Format = HardwareAccelerationApp::Format;

constexpr std::array kApps{
    HardwareAccelerationApp{"hwacc_chrome", "Google Chrome", "chrome.exe", Format::local_state},
    HardwareAccelerationApp{"hwacc_brave", "Brave", "brave.exe", Format::local_state},
    HardwareAccelerationApp{"hwacc_discord", "Discord", "Discord.exe", Format::discord_settings},
    HardwareAccelerationApp{"hwacc_spotify", "Spotify", "Spotify.exe", Format::spotify_prefs},
};

constexpr std::string_view kEdgeId = "hwacc_edge";
constexpr std::string_view kEdgePolicyKey = "Software\\Policies\\Microsoft\\Edge";
constexpr std::string_view kEdgePolicyValue = "HardwareAccelerationModeEnabled";
constexpr std::string_view kEdgeDone =
    "Aceleración por hardware de Microsoft Edge activada. Toma efecto la próxima vez que abras Edge (si "
    "sigue en "
    "segundo plano, al reiniciar la PC).";
constexpr std::string_view kSpotifyLine = "ui.hardware_acceleration=";
constexpr std::string_view kUnknownFix = "Corrección desconocida.";

struct HotKeyFix {
  std::string_view id;
  std::array<std::uint8_t, 3> keys;
  std::size_t count;
  std::string_view msg;
};

constexpr std::uint8_t kAlt = 0x12;
constexpr std::uint8_t kShift = 0x10;
constexpr std::uint8_t kF9 = 0x78;
constexpr std::uint8_t kF10 = 0x79;
constexpr std::chrono::milliseconds kKeyPause{30};

constexpr std::array kHotKeyFixes{
    HotKeyFix{"nv_record_off",
              {kAlt, kF9, 0},
              2,
              "Se envió Alt+F9 (iniciar/detener grabación). Pulsa «Revisar de nuevo» en unos segundos para "
              "comprobarlo."},
    HotKeyFix{
        "nv_replay_off",
        {kAlt, kShift, kF10},
        3,
        "Se envió Alt+Shift+F10 (Repetición instantánea). La superposición muestra un aviso arriba a la "
        "derecha; pulsa «Revisar de nuevo» en unos segundos para comprobarlo."},
};

bool any_running(std::string_view process) {
  for (const core::ProcEntry& entry : core::list_processes()) {
    if (base::ascii_lower(entry.name) == base::ascii_lower(process)) return true;
  }
  return false;
}

std::string spotify_without_acceleration(std::string_view text) {
  std::string out;
  std::vector<std::string_view> lines = base::lines_of(text);
  // A final line feed ends the last line; it does not begin another.
  if (lines.back().empty()) lines.pop_back();
  for (std::string_view line : lines) {
    if (line.ends_with('\r')) line.remove_suffix(1);
    const std::size_t first = line.find_first_not_of(" \t");
    if (first != std::string_view::npos && line.substr(first).starts_with(kSpotifyLine)) continue;
    out.append(line).push_back('\n');
  }
  out.append(kSpotifyLine).append("false\n");
  return out;
}

base::Json reason(std::string_view text) { return fix_reply(false, text); }

FixOutcome run_app_file(FixContext& context, const HardwareAccelerationApp& app) {
  const std::optional<std::string> file =
      context.services.app_settings_file ? context.services.app_settings_file(app.id) : std::nullopt;
  if (!file) return reason(fmt::format("No encontré la configuración de {}.", app.label));
  const bool running =
      context.services.app_running ? context.services.app_running(app.process) : any_running(app.process);
  if (running) {
    return reason(
        fmt::format("Cierra {} por completo (también del ícono junto al reloj) y vuelve a intentarlo: "
                    "mientras está abierta sobrescribe su configuración.",
                    app.label));
  }
  const std::optional<std::string> text = core::read_file_bytes(base::path_from_utf8(*file));
  if (!text) return reason(fmt::format("No se pudo leer {}.", *file));
  const base::Result<std::string> content = hardware_acceleration_off(app, *text);
  if (!content) return reason(content.error());
  std::string error;
  const std::optional<std::string> copy = context.services.backup_app_file
                                              ? context.services.backup_app_file(*file, app.id, error)
                                              : std::nullopt;
  if (!copy) return reason(error.empty() ? fmt::format("No se pudo respaldar {}.", *file) : error);
  base::Json item = base::Json::object();
  item["k"] = "file";
  item["path"] = *file;
  item["backup"] = *copy;
  item["label"] = std::string(app.label);
  // Recorded before the write, so that a program ended during it still puts the copy back.
  context.history.add_item(item);
  if (const std::error_code written = core::write_file_atomic(base::path_from_utf8(*file), *content)) {
    context.history.retract_item(item);
    return reason(written.message());
  }
  return fix_reply(
      true, fmt::format("Aceleración por hardware de {} desactivada. Toma efecto la próxima vez que la "
                        "abras.",
                        app.label));
}

FixOutcome run_edge(FixContext& context) {
  std::optional<core::RegWriteError> refused;
  {
    auto backup = context.backup.lock();
    const HeldRecord held =
        hold_reg_backup(context, *backup, reg_backup_record("HKCU", kEdgePolicyKey, kEdgePolicyValue));
    refused = core::reg_delete_value_reported("HKCU", kEdgePolicyKey, kEdgePolicyValue);
    if (refused) withdraw_reg_backup(context, *backup, held);
    (void)history::save_change_backup(*backup);
  }
  if (refused) return base::failure(reg_write_error_text(*refused));
  // Edge's file is recorded before it changes, and the record taken back when the write fails.
  std::optional<base::Json> recorded;
  const EdgeEnableOutcome outcome = context.services.edge_enable
                                        ? context.services.edge_enable([&](const base::Json& item) {
                                            context.history.add_item(item);
                                            recorded = item;
                                          })
                                        : EdgeEnableOutcome{};
  if (outcome.error) {
    if (recorded) context.history.retract_item(*recorded);
    return reason(*outcome.error);
  }
  return fix_reply(true, kEdgeDone);
}

base::Json press_hot_keys(const HotKeyFix& fix) {
  for (std::size_t i = 0; i < fix.count; ++i) {
    core::send_key_event(fix.keys[i], true);
    std::this_thread::sleep_for(kKeyPause);
  }
  for (std::size_t i = fix.count; i-- > 0;) {
    core::send_key_event(fix.keys[i], false);
    std::this_thread::sleep_for(kKeyPause);
  }
  return fix_reply(true, fix.msg);
}

// Said after a failed driver fix when some of its settings could not be put back.
std::string still_changed_text(std::size_t count) {
  if (count == 0) return {};
  if (count == 1)
    return " 1 ajuste del driver no se pudo devolver a como estaba: queda en el historial de cambios para "
           "deshacerlo.";
  return fmt::format(
      " {} ajustes del driver no se pudieron devolver a como estaban: quedan en el historial de cambios para "
      "deshacerlos.",
      count);
}

constexpr std::string_view kDlssPresetPrefix = "nv_dlss_sr_";
constexpr std::string_view kDlssPresetFix = "nv_dlss_sr";

FixOutcome run_driver_fix(FixContext& context, std::string_view requested) {
  std::string id(requested);
  // A preset the player picks is their choice before the driver is asked: one the driver refuses is
  // then set by hand, and the recommendation stays off either way.
  if (id.starts_with(kDlssPresetPrefix)) gamesettings::dlss_set_manual_preset(id);
  // The generic fix writes the preset the measurement recommends, which stays a recommendation: a
  // later measurement may advise another one.
  if (id == kDlssPresetFix) {
    id = gamesettings::dlss_recommended_fix_id().value_or(std::string(kDlssPresetFix));
    gamesettings::dlss_mark_preset_applied(id);
  }
  if (driver::find_driver_fix(id) == nullptr) return fix_reply(false, kUnknownFix);
  // Each setting is recorded before it is written, so that a program ended between the two leaves its
  // way back; a fix that fails puts its settings back itself, and the records of those it put back are
  // taken back from the history and the backup alike.
  base::Json recorded = base::Json::array();
  const driver::DriverFixOutcome outcome =
      driver::apply_driver_fix(id, context.services.driver_blocked_file, [&](const base::Json& undo) {
        context.history.record_nvdrs_change(base::Json::array({undo}));
        recorded.push_back(undo);
      });
  if (const auto* applied = std::get_if<driver::DriverFixApplied>(&outcome)) {
    return fix_reply(true, applied->message + " Reinicia el juego si está abierto.");
  }
  const auto& failure = std::get<driver::DriverFixFailed>(outcome);
  // A setting the driver would not take back stays changed: its record is its only way back.
  base::Json put_back = base::Json::array();
  for (const base::Json& record : recorded) {
    if (std::find(failure.still_changed.begin(), failure.still_changed.end(), record) ==
        failure.still_changed.end())
      put_back.push_back(record);
  }
  context.history.retract_nvdrs_change(put_back);
  const std::string left = still_changed_text(failure.still_changed.size());
  if (failure.error.kind == sys::DriverWriteError::Kind::refused) {
    base::Json reply = base::Json::object();
    reply["ok"] = false;
    reply["manual"] = true;
    reply["msg"] = std::string(driver::driver_manual_text(id)) + left;
    return reply;
  }
  return base::failure(failure.error.message + left);
}

base::Json backup_records(const std::vector<gamesettings::Bf6Backup>& backups) {
  base::Json records = base::Json::array();
  for (const auto& backup : backups)
    records.push_back(base::Json{{"path", backup.path}, {"backup", backup.backup}});
  return records;
}

FixOutcome run_bf6(FixContext& context, std::string_view id) {
  const std::string ids[] = {std::string(id)};
  // Each file is recorded before it is written, so that a failure or a program ended part way leaves
  // the revert what it needs to put them back.
  const gamesettings::Bf6FixOutcome outcome =
      gamesettings::apply_bf6_fixes(ids, [&](const gamesettings::Bf6Backup& backup) {
        context.history.record_gamecfg_backup(backup_records({backup}));
      });
  if (outcome.error) return base::failure(*outcome.error);
  if (outcome.changed > 0)
    return fix_reply(true, "Listo: cambiado en el archivo de Battlefield 6 (con respaldo).");
  return fix_reply(true, "Ya estaba así.");
}

}  // namespace

const HardwareAccelerationApp* find_hardware_acceleration_app(std::string_view id) {
  for (const HardwareAccelerationApp& app : kApps) {
    if (app.id == id) return &app;
  }
  return nullptr;
}

base::Result<std::string> hardware_acceleration_off(const HardwareAccelerationApp& app,
                                                    std::string_view text) {
  if (app.format == Format::spotify_prefs) return spotify_without_acceleration(text);
  std::optional<base::Json> document = base::parse_json(text);
  // A file that is not a JSON object is never written.
  if (!document || !document->is_object())
    return base::failure(fmt::format("La configuración de {} no se pudo leer.", app.label));
  if (app.format == Format::local_state) {
    base::Json& mode = (*document)["hardware_acceleration_mode"];
    if (!mode.is_object()) mode = base::Json::object();
    mode["enabled"] = false;
  } else {
    (*document)["enableHardwareAcceleration"] = false;
  }
  return base::json_compact(*document);
}

std::vector<std::string> app_fix_ids() {
  std::vector<std::string> ids{std::string(gamesettings::kBf6UserCfgFix)};
  for (const gamesettings::Bf6Option& option : gamesettings::bf6_options())
    ids.push_back(fmt::format("{}{}", gamesettings::kBf6FixPrefix, option.key));
  for (const HotKeyFix& fix : kHotKeyFixes) ids.emplace_back(fix.id);
  ids.emplace_back(kEdgeId);
  for (const HardwareAccelerationApp& app : kApps) ids.emplace_back(app.id);
  for (const driver::DriverFix& fix : driver::driver_fixes()) ids.emplace_back(fix.key);
  return ids;
}

std::optional<FixOutcome> apply_app_fix(FixContext& context, std::string_view id) {
  if (id.size() >= 4 && id.starts_with("bf6:")) return run_bf6(context, id);
  if (id == gamesettings::kBf6UserCfgFix) return run_bf6(context, id);
  for (const HotKeyFix& fix : kHotKeyFixes) {
    if (fix.id == id) return FixOutcome(press_hot_keys(fix));
  }
  if (id == kEdgeId) return run_edge(context);
  if (const HardwareAccelerationApp* app = find_hardware_acceleration_app(id))
    return run_app_file(context, *app);
  return std::nullopt;
}

// The driver fixes and the unknown "hwacc_" ids come after every exact id.
std::optional<FixOutcome> apply_prefixed_fix(FixContext& context, std::string_view id) {
  if (id.starts_with("nv_")) return run_driver_fix(context, id);
  if (id.starts_with("hwacc_")) return FixOutcome(fix_reply(false, "App desconocida"));
  return std::nullopt;
}

}  // namespace vq::fixes
