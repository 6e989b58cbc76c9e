// Writing new values into the game's settings file. Only the value part of the chosen lines
// changes; every variant of the file is backed up first, written in its own encoding, read back and
// checked, and put back from its backup when anything goes wrong.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

#include "base/json.h"
#include "base/result.h"

namespace vq::gamesettings {

// `backups` lists {path, backup} in variant order; empty when nothing was written.
struct GameConfigEditDone {
  std::size_t changed = 0;
  base::Json backups = base::Json::array();
};

// Called with the backups {path, backup} once they are made and before any file is written, so that
// the way back can be on disk before the change.
using GameConfigBackupsMade = std::function<void(const base::Json& backups)>;

// `edits` lists {uid, to}; `backup_folder` is the data folder's respaldos_juego.
base::Result<GameConfigEditDone> apply_game_config_edits(const std::string& path, const base::Json& edits,
                                                         const std::filesystem::path& backup_folder,
                                                         const GameConfigBackupsMade& backups_made = {});

// Copies every backup over its file, in list order; the files that could not be put back are
// returned, as {path, backup}.
base::Json restore_backups(const base::Json& backups);

}  // namespace vq::gamesettings
