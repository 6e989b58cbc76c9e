/*
 * Turns a list of fix ids into edits of two game files, the profile first and user.cfg second.
 * apply_bf6_fixes reads a file together with its encoding, has the edit built as text, and hands
 * both to write_part, which skips an unchanged text and otherwise goes through
 * backup_and_write_bf6_file. One Bf6FixOutcome is passed along and gathers the change count, the
 * backups and the error. An error ends the call, and an edit already written stays in place.
 */
#include "gamesettings/bf6_fixes.h"

#include <fmt/format.h>

#include "base/clock.h"
#include "base/file_path.h"
#include "core/data_folder.h"
#include "core/local_time.h"
#include "gamesettings/bf6_edits.h"
#include "gamesettings/bf6_files.h"
#include "gamesettings/bf6_options.h"
#include "gamesettings/settings_files.h"

namespace vq::gamesettings {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kNoProfile = "no se encontró el archivo de configuración de Battlefield 6";

bool entry_exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error);
}

// A status that cannot be read counts as writable: the permissions are then left alone and the
// write itself decides.
bool read_only(const fs::path& file) {
  std::error_code error;
  const fs::file_status status = fs::status(file, error);
  return !error && (status.permissions() & fs::perms::owner_write) == fs::perms::none;
}

// Adds or removes the owner's write bit and leaves the other permission bits as they are; a
// failure is dropped here.
void set_writable(const fs::path& file, bool writable) {
  std::error_code ignored;
  fs::permissions(file, fs::perms::owner_write, writable ? fs::perm_options::add : fs::perm_options::remove,
                  ignored);
}

struct FilePart {
  fs::path file;
  Bf6TextEdit edit;
  SettingsFileEncoding encoding = SettingsFileEncoding::kUtf8;
};

// Writes an edited file with its backup; false ends the call.
bool write_part(const FilePart& part, Bf6FixOutcome& outcome, const Bf6BackupMade& backup_made) {
  // An edit that changes nothing gets no backup and no write, and counts as success so that the
  // next file is still handled.
  if (part.edit.changed == 0) return true;
  auto backup = backup_and_write_bf6_file(part.file, part.edit.text, part.encoding,
                                          core::data_dir() / "respaldos_juego", backup_made);
  if (!backup) {
    outcome.error = backup.error();
    return false;
  }
  outcome.backups.push_back(std::move(*backup));
  outcome.changed += part.edit.changed;
  return true;
}

// The file the analysis row judged; nothing to edit when it does not exist.
std::optional<fs::path> judged_user_cfg() {
  const auto chosen = choose_bf6_user_cfg(
      find_bf6_install(), [](const std::string& path) { return entry_exists(base::path_from_utf8(path)); });
  // The chooser may name a user.cfg that the first install folder merely would hold, so existence
  // is tested again before anything is read.
  if (!chosen || !entry_exists(base::path_from_utf8(*chosen))) return std::nullopt;
  return base::path_from_utf8(*chosen);
}

}  // namespace

fs::path free_bf6_backup_name(const fs::path& folder, std::string_view name, std::string_view stamp) {
  fs::path candidate = folder / base::path_from_utf8(fmt::format("bf6_{}.{}.bak", name, stamp));
  // Backups of one file within the same second share a stamp: the first ends in ".bak", the next
  // in "-1.bak", then "-2.bak".
  for (int n = 1; entry_exists(candidate); ++n)
    candidate = folder / base::path_from_utf8(fmt::format("bf6_{}.{}-{}.bak", name, stamp, n));
  return candidate;
}

base::Result<Bf6Backup> backup_and_write_bf6_file(const fs::path& file, std::string_view text,
                                                  SettingsFileEncoding encoding,
                                                  const fs::path& backup_folder,
                                                  const Bf6BackupMade& backup_made) {
  std::error_code error;
  fs::create_directories(backup_folder, error);
  if (error) return base::failure(error.message());
  const std::string stamp = core::format_local_time(base::now_unix_secs(), "%Y%m%d-%H%M%S");
  const fs::path backup = free_bf6_backup_name(backup_folder, base::path_to_utf8(file.filename()), stamp);
  if (const base::Status copied = copy_keeping_times(file, backup); !copied)
    return base::failure(fmt::format("no se pudo respaldar: {}", copied.error()));
  const Bf6Backup made{base::path_to_utf8(file), base::path_to_utf8(backup)};
  if (backup_made) backup_made(made);

  const bool was_read_only = read_only(file);
  if (was_read_only) set_writable(file, true);
  base::Status written = replace_file_content(file, encode_settings_text(text, encoding));
  // Runs while the write bit is still set, as putting the old bytes back needs it too; the copy's
  // own result is dropped so that the caller gets the write error.
  if (!written) (void)copy_keeping_times(backup, file);  // a half-written file is worse than the old one
  if (was_read_only) set_writable(file, false);
  if (!written) return base::failure(written.error());
  return made;
}

Bf6FixOutcome apply_bf6_fixes(std::span<const std::string> fix_ids, const Bf6BackupMade& backup_made) {
  std::vector<std::string> keys;
  bool user_cfg = false;
  for (const std::string& id : fix_ids) {
    // "bf6:GstRender.VSyncMode" gives the key "GstRender.VSyncMode". The id "bf6_usercfg" lacks
    // the colon, so it sets just the flag below; an id of neither form is ignored.
    if (id.rfind(kBf6FixPrefix, 0) == 0) keys.push_back(id.substr(kBf6FixPrefix.size()));
    if (id == kBf6UserCfgFix) user_cfg = true;
  }
  Bf6FixOutcome outcome;
  if (!keys.empty()) {
    const auto profile = find_bf6_profile();
    if (!profile) {
      outcome.error = std::string(kNoProfile);
      return outcome;
    }
    const fs::path file = base::path_from_utf8(*profile);
    auto read = read_text_with_encoding(file);
    if (!read) {
      outcome.error = file_failure(file, read.error()).message;
      return outcome;
    }
    if (!write_part({file, edit_bf6_profile(read->text, keys), read->encoding}, outcome, backup_made))
      return outcome;
  }
  if (user_cfg) {
    // A missing user.cfg has no thread lines to switch off and is no error, unlike a missing
    // profile when options were asked for.
    if (const auto file = judged_user_cfg()) {
      auto read = read_text_with_encoding(*file);
      if (!read) {
        outcome.error = file_failure(*file, read.error()).message;
        return outcome;
      }
      if (!write_part({*file, switch_off_thread_lines(read->text), read->encoding}, outcome, backup_made))
        return outcome;
    }
  }
  return outcome;
}

}  // namespace vq::gamesettings
