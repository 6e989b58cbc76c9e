// Applying the Battlefield 6 fixes: the chosen options into PROFSAVE_profile and the thread lines of
// user.cfg switched off, each changed file first copied into respaldos_juego.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "gamesettings/settings_encoding.h"

namespace vq::gamesettings {

inline constexpr std::string_view kBf6UserCfgFix = "bf6_usercfg";

struct Bf6Backup {
  std::string path;
  std::string backup;
};

// A failed call still lists the backups it made, so that they can be recorded.
struct Bf6FixOutcome {
  std::optional<std::string> error;
  std::size_t changed = 0;
  std::vector<Bf6Backup> backups;
};

// Called with each backup once it is made and before its file is written, so that the way back can be
// on disk before the change.
using Bf6BackupMade = std::function<void(const Bf6Backup& backup)>;

Bf6FixOutcome apply_bf6_fixes(std::span<const std::string> fix_ids, const Bf6BackupMade& backup_made = {});

// Copies the file into the backup folder, then writes the new text in the file's encoding. A write
// that fails puts the backup's bytes back.
base::Result<Bf6Backup> backup_and_write_bf6_file(const std::filesystem::path& file, std::string_view text,
                                                  SettingsFileEncoding encoding,
                                                  const std::filesystem::path& backup_folder,
                                                  const Bf6BackupMade& backup_made = {});

// "bf6_{name}.{stamp}.bak", else the first free "bf6_{name}.{stamp}-{n}.bak".
std::filesystem::path free_bf6_backup_name(const std::filesystem::path& folder, std::string_view name,
                                           std::string_view stamp);

}  // namespace vq::gamesettings
