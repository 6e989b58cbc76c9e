// The change backup: per setting, the value it had before the first change the fixes made to it.
// One process-wide document in respaldo_cambios.json, read once and rewritten after every change.
#pragma once

#include <filesystem>
#include <optional>
#include <system_error>

#include "base/guarded.h"
#include "base/json.h"

namespace vq::history {

struct ChangeBackupFile {
  std::filesystem::path path;
  // {"reg": {}, "power_scheme": null, "cpu_max": null} until something is recorded; later keys
  // "nvdrs", "gamecfg" and "power_values". In every map the first recorded value wins.
  base::Json document;
};

// Lock order: this lock first, then the history's locks.
using ChangeBackup = base::Guarded<ChangeBackupFile>;

// The document a fresh backup starts from.
base::Json empty_change_backup();

// The backup file at `path` as it stands when it holds a JSON object, else the empty document.
ChangeBackupFile read_change_backup(const std::filesystem::path& path);

// The process-wide backup of respaldo_cambios.json in the data folder, read by the first caller.
ChangeBackup& load_change_backup();

// Replaces the file with the document, indented by two blanks. Called with the lock held; a failure
// leaves the file as it was and is returned.
std::error_code save_change_backup(const ChangeBackupFile& backup);

// Whether the backup holds anything a full revert would put back.
bool has_pending_changes(ChangeBackup& backup);

// What a full revert would put back, told apart: the game's settings files, which wait while the game
// runs, and every other value.
struct PendingChanges {
  bool game_files = false;
  bool others = false;
  bool any() const { return game_files || others; }
};
// Without waiting: nothing while another holds the backup (a fix recording into it, or a full revert
// putting it back), when what it holds is about to change.
std::optional<PendingChanges> pending_changes_now(ChangeBackup& backup);

}  // namespace vq::history
