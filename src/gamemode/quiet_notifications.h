// Windows' toast notifications muted while the game runs, when the user wants it (`notif_quiet`,
// on unless switched off). The value before the mute is kept in notificaciones_estado.json, so a
// crash in between is put right at the next start.
#pragma once

#include <filesystem>

#include "base/json.h"
#include "common/live_view.h"

namespace vq::gamemode {

inline constexpr char kNotifStateFile[] = "notificaciones_estado.json";

// The `notif_quiet` preference: true unless it is the boolean false.
bool notif_quiet_of(const base::Json& preferences);
// The same read from the program's preferences; false before start-up has made them reachable.
bool notif_quiet_pref();

// The program has muted the toasts and not yet put them back.
bool notif_muted();

// Mutes the toasts when the preference is on and they are not muted already. Nothing is changed
// when the state file cannot be written: without it the mute could not be undone after a crash.
void notif_mute(const std::filesystem::path& data_dir, bool quiet_pref);
void notif_mute();

// Puts the toast setting back from the state file and removes the file; only clears the flag
// without a file.
void notif_restore(const std::filesystem::path& data_dir);
void notif_restore();

// POST /api/play/notif: saves the preference; off puts the toasts back at once, on mutes them while
// the game runs.
base::Json api_play_notif(common::LiveView& view, const std::filesystem::path& data_dir, bool on,
                          bool game_running);

}  // namespace vq::gamemode
