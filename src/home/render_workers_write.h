// Writing the render-thread count alone into the game's settings file, as one change point.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "base/result.h"
#include "common/backend.h"
#include "gamesettings/game_config_edits.h"
#include "home/render_workers.h"

namespace vq::home {

// Where the write goes and what it records.
struct RwcWriter {
  std::filesystem::path backup_folder;  // respaldos_juego of the data folder
  // Calls the last argument with the backups before it writes.
  std::function<base::Result<gamesettings::GameConfigEditDone>(
      const std::string& path, const base::Json& edits, const std::filesystem::path& backup_folder,
      const gamesettings::GameConfigBackupsMade& backups_made)>
      apply_edits;
  std::function<void(const base::Json& backups)> record_backups;
  std::function<void(std::string_view title, std::string_view source)> begin_change;
  std::function<void(std::string_view label)> add_label;
  std::function<void()> commit_change;
  std::function<void()> refresh_green;  // started after a write; does not wait
};

// POST /api/rwc_apply {value}: the value given, else the recommendation, stored as the choice and
// written; refused while the game runs, since it rewrites the file when it exits.
base::Json rwc_apply(common::Backend& backend, const RwcSources& sources, const RwcWriter& writer,
                     const base::Json& body);

}  // namespace vq::home
