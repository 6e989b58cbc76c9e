/*
 * Turns Windows toast notifications off by setting a per-user registry value to 0, and puts the
 * earlier value back later. notif_mute saves that value to a state file before it touches the
 * registry, and notif_restore works from the file alone, so it can also undo a mute left by a run
 * that ended early. api_play_notif stores the user's preference and acts on it at once.
 */
#include "gamemode/quiet_notifications.h"

#include <mutex>
#include <system_error>

#include "base/json_lookup.h"
#include "core/data_folder.h"
#include "core/program_log.h"
#include "core/registry.h"
#include "core/state_files.h"
#include "gamemode/game_session.h"

namespace vq::gamemode {
namespace {

constexpr char kNotSaved[] = "No se pudieron guardar los ajustes.";
constexpr char kToastKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Notifications\\Settings";
constexpr char kToastValue[] = "NOC_GLOBAL_SETTING_TOASTS_ENABLED";

// Held for a whole mute or restore, so the engine and a request never interleave them.
std::mutex g_notif_mutex;
// Read and written under g_notif_mutex; true only after both the state file and the registry value
// were written.
bool g_muted = false;

// Null stands for a value that does not exist, which putting it back turns into a deletion.
base::Json toast_setting_now() {
  const auto value = core::reg_read_value("HKCU", kToastKey, kToastValue);
  if (!value) return nullptr;
  if (const auto* dword = std::get_if<core::RegDword>(&*value)) return dword->value;
  if (const auto* qword = std::get_if<core::RegQword>(&*value)) return qword->value;
  return nullptr;
}

void put_toast_setting_back(const base::Json& state) {
  const auto prev = base::json_uint(base::json_member(state, "prev"));
  // A stored 1 is written back as DWORD 1. The mask keeps the low 32 bits, as the value read may
  // have been a QWORD; without a number the value is deleted.
  if (prev) {
    (void)core::reg_write_value("HKCU", kToastKey, kToastValue,
                                core::RegDword{static_cast<std::uint32_t>(*prev & 0xFFFFFFFFU)});
  } else {
    core::reg_delete_value("HKCU", kToastKey, kToastValue);
  }
}

}  // namespace

bool notif_quiet_of(const base::Json& preferences) {
  // Quiet is the default: only a stored false turns it off.
  return base::json_bool(base::json_member(preferences, "notif_quiet")).value_or(true);
}

bool notif_quiet_pref() {
  const common::SharedLiveView view = game_session_view();
  if (!view) return false;
  return notif_quiet_of(*view->preferences.lock());
}

bool notif_muted() {
  const std::lock_guard guard(g_notif_mutex);
  return g_muted;
}

void notif_mute(const std::filesystem::path& data_dir, bool quiet_pref) {
  if (!quiet_pref) return;
  const std::lock_guard guard(g_notif_mutex);
  // A second mute would read the 0 set by the first and save it as the earlier value, and the
  // restore would then leave notifications off.
  if (g_muted) return;
  base::Json state = base::Json::object();
  state["prev"] = toast_setting_now();
  // Without a saved earlier value there would be no way back, so the registry is left alone if
  // this write fails.
  if (core::write_json_atomic(data_dir / kNotifStateFile, state)) return;
  if (core::reg_write_value("HKCU", kToastKey, kToastValue, core::RegDword{0})) return;
  g_muted = true;
  core::log_line("Notificaciones silenciadas mientras juegas");
}

void notif_mute() { notif_mute(core::data_dir(), notif_quiet_pref()); }

void notif_restore(const std::filesystem::path& data_dir) {
  const std::lock_guard guard(g_notif_mutex);
  const std::filesystem::path file = data_dir / kNotifStateFile;
  const auto state = core::read_json_file(file);
  // No state file means there is no mute to undo, so the registry is not touched.
  if (!state) {
    g_muted = false;
    return;
  }
  put_toast_setting_back(*state);
  std::error_code ignored;
  // Removed after the value is back, so that an interruption between the two steps only repeats
  // the restore.
  std::filesystem::remove(file, ignored);
  g_muted = false;
  core::log_line("Notificaciones de vuelta como estaban");
}

void notif_restore() { notif_restore(core::data_dir()); }

base::Json api_play_notif(common::LiveView& view, const std::filesystem::path& data_dir, bool on,
                          bool game_running) {
  {
    // This lock ends with the block, before the settings are saved and the registry is changed.
    auto preferences = view.preferences.lock();
    if (!preferences->is_object()) *preferences = base::Json::object();
    (*preferences)["notif_quiet"] = on;
  }
  const bool saved = !common::save_settings(view);
  // Off puts the setting back whether or not a game is seen to run: nothing to put back does nothing.
  if (!on) {
    notif_restore(data_dir);
  } else if (const SharedGameSession session = game_session();
             game_running || (session && gsession_has_game(*session))) {
    // Passes true directly, since the preference has just been switched on. With no game seen, the
    // choice is only stored.
    notif_mute(data_dir, true);
  }
  base::Json reply = base::Json::object();
  // A switch that acts now but would be forgotten at the next start is not told as done.
  reply["ok"] = saved;
  reply["msg"] = !saved ? kNotSaved
                 : on   ? "Silenciar notificaciones mientras juegas: activado."
                        : "Silenciar notificaciones mientras juegas: desactivado.";
  return reply;
}

}  // namespace vq::gamemode
