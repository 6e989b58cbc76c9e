/*
 * Applies edits to a game's settings file and its variants, and tries to put them all back if a
 * step fails. The variants are read, one is chosen and its lines are rewritten in memory; then all
 * of them are backed up, and the same lines are written to each and checked by reading them back.
 * No settings file is written before the backups of all variants exist, so that order must be
 * kept.
 */
#include "gamesettings/game_config_edits.h"

#include <fmt/format.h>

#include <chrono>
#include <system_error>
#include <vector>

#include "base/file_path.h"
#include "core/local_time.h"
#include "gamesettings/config_file_variants.h"
#include "gamesettings/config_line_edits.h"
#include "gamesettings/config_paths.h"
#include "gamesettings/config_text.h"
#include "gamesettings/game_config_analysis.h"
#include "gamesettings/settings_files.h"

namespace vq::gamesettings {
namespace {

using base::Json;
namespace fs = std::filesystem;

// Goes down to the second, so two edits within one second give the same stamp; `free_backup_name`
// then adds a number.
constexpr std::string_view kBackupStamp = "%Y%m%d_%H%M%S";
constexpr std::size_t kShownMismatches = 3;

// `read` keeps the text and encoding from before the edit. Writing needs both, to give the file
// back its own encoding and line endings.
struct Variant {
  std::string path;
  SettingsText read;
};

fs::path as_path(std::string_view text) { return base::path_from_utf8(text); }

// The first name not taken yet: "name.stamp", then "name.stamp-1", "name.stamp-2"...
fs::path free_backup_name(const fs::path& folder, std::string_view file_name, std::string_view stamp) {
  const std::string base_name = fmt::format("{}.{}", file_name, stamp);
  fs::path candidate = folder / as_path(base_name);
  // With an error code `exists` does not throw; on an error it returns false, which ends the
  // search with the current candidate.
  std::error_code error;
  for (int n = 1; fs::exists(candidate, error); ++n)
    candidate = folder / as_path(fmt::format("{}-{}", base_name, n));
  return candidate;
}

// One variant that cannot be read fails the whole edit, while nothing has been written yet.
base::Result<std::vector<Variant>> read_variants(const std::string& path) {
  std::vector<std::string> paths = config_file_variants(path);
  // An empty path has no variants; reading it gives the reason no edit can be made.
  if (paths.empty()) paths.push_back(path);
  std::vector<Variant> variants;
  for (std::string& variant_path : paths) {
    base::Result<SettingsText> read = read_text_with_encoding(as_path(variant_path));
    if (!read) return file_failure(as_path(variant_path), read.error());
    variants.push_back({std::move(variant_path), std::move(read).value()});
  }
  return variants;
}

// The summaries are in the order of `variants`, so the index chosen from them is valid for both
// lists.
std::size_t variant_to_edit(const std::vector<Variant>& variants) {
  std::vector<VariantSummary> summaries;
  for (const Variant& variant : variants) {
    const double written = file_mtime_unix(variant.path).value_or(0);
    // An unreadable or negative time counts as 0, as if the file were written at the Unix epoch or
    // earlier.
    summaries.push_back({count_config_assignments(variant.read.text), written > 0 ? written : 0});
  }
  return choose_variant_to_edit(summaries);
}

// All copies of one edit share a stamp. If one copy fails, those made before it stay in the
// folder, and the settings files have not been touched.
base::Result<Json> back_up(const std::vector<Variant>& variants, const fs::path& folder) {
  const double now =
      std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  const std::string stamp = core::format_local_time(now, kBackupStamp);
  Json backups = Json::array();
  for (const Variant& variant : variants) {
    // The name is picked right before its copy, so each search sees the copies made before: two
    // variants with the same file name get "name.stamp" and "name.stamp-1".
    const fs::path backup = free_backup_name(folder, path_file_name(variant.path), stamp);
    if (base::Status copied = copy_keeping_times(as_path(variant.path), backup); !copied) {
      return base::failure(copied.error());
    }
    // `restore_backups` and `undone` read these two keys.
    backups.push_back(Json::object({{"path", variant.path}, {"backup", base::path_to_utf8(backup)}}));
  }
  return backups;
}

// Why a written variant failed; a mismatch names the uids whose value did not stick.
struct WriteFailure {
  // For a mismatch this holds just the uids, and `undone` builds the sentence around them;
  // otherwise it is the full message.
  std::string reason;
  bool mismatch = false;
};

// The failure of a step after the backups: the files are put back, and what could not be is named
// with its backup, so that the user can copy it back by hand.
base::Failure undone(const WriteFailure& failed_step, const Json& backups) {
  // `backups` covers all variants, so those that were not written yet are copied back too.
  const Json failed = restore_backups(backups);
  if (failed.empty()) {
    return base::failure(
        failed_step.mismatch
            ? fmt::format("La verificación falló en {}; se restauró el archivo.", failed_step.reason)
            : failed_step.reason);
  }
  std::string names;
  for (const Json& item : failed) {
    if (!names.empty()) names += ", ";
    names +=
        fmt::format("{} (respaldo: {})", item["path"].get<std::string>(), item["backup"].get<std::string>());
  }
  if (failed_step.mismatch) {
    return base::failure(
        fmt::format("La verificación falló en {}; no se pudo restaurar {}.", failed_step.reason, names));
  }
  return base::failure(fmt::format("{} No se pudo restaurar {}.", failed_step.reason, names));
}

// Names at most three: of five mismatched uids the last two are left out of the message.
std::string joined_uids(const std::vector<std::string>& uids) {
  std::string text;
  for (std::size_t i = 0; i < uids.size() && i < kShownMismatches; ++i) {
    if (i > 0) text += ", ";
    text += uids[i];
  }
  return text;
}

// Writes one variant and checks what the file now holds.
std::optional<WriteFailure> write_and_check(const Variant& variant, const std::vector<ConfigLine>& lines,
                                            bool keeps_own_endings, const ConfigEditMap& edits) {
  // The lines come from the chosen variant, which keeps the ending of each line. Another variant
  // gets the newline found in its own earlier text instead.
  const std::string text = keeps_own_endings ? join_config_lines(lines)
                                             : join_config_lines(lines, variant_newline(variant.read.text));
  if (base::Status written =
          replace_file_content(as_path(variant.path), encode_settings_text(text, variant.read.encoding));
      !written) {
    return WriteFailure{written.error()};
  }
  // Reads from disk and parses again, so the check also covers what encoding and writing did to
  // the values.
  base::Result<SettingsText> read_back = read_text_with_encoding(as_path(variant.path));
  if (!read_back) return WriteFailure{file_failure(as_path(variant.path), read_back.error()).message};
  const std::vector<std::string> mismatches =
      mismatched_uids(edits, parse_game_config_lines(read_back->text));
  if (!mismatches.empty()) {
    return WriteFailure{joined_uids(mismatches), true};
  }
  return std::nullopt;
}

}  // namespace

Json restore_backups(const Json& backups) {
  Json failed = Json::array();
  for (const Json& item : backups) {
    const std::string path = item.value("path", std::string());
    const std::string backup = item.value("backup", std::string());
    // A failed copy is noted and the loop goes on, so that as many files as possible are put back.
    if (!copy_keeping_times(as_path(backup), as_path(path)).ok()) failed.push_back(item);
  }
  return failed;
}

base::Result<GameConfigEditDone> apply_game_config_edits(const std::string& path, const Json& edits,
                                                         const fs::path& backup_folder,
                                                         const GameConfigBackupsMade& backups_made) {
  std::error_code error;
  fs::create_directories(backup_folder, error);
  if (error) return base::failure(fmt::format("{}: {}", base::path_to_utf8(backup_folder), error.message()));
  const ConfigEditMap edit_map = config_edit_map(edits);
  base::Result<std::vector<Variant>> variants = read_variants(path);
  if (!variants) return base::failure(variants.error());
  const std::size_t chosen = variant_to_edit(*variants);
  std::vector<ConfigLine> lines = split_config_lines((*variants)[chosen].read.text);
  GameConfigEditDone done;
  // Edits the lines in place, and these lines are later written to all variants: the others take
  // over the chosen variant's whole content, not just the edited values.
  done.changed = rewrite_config_lines(lines, edit_map);
  // When no line changes, it succeeds without backups or writes; the backup folder has been
  // created by then.
  if (done.changed == 0) return done;

  base::Result<Json> backups = back_up(*variants, backup_folder);
  if (!backups) return base::failure(backups.error());
  // Runs before the first write, so the caller knows the backups even if a later step fails. The
  // callback may be empty.
  if (backups_made) backups_made(*backups);
  for (std::size_t i = 0; i < variants->size(); ++i) {
    if (std::optional<WriteFailure> failed = write_and_check((*variants)[i], lines, i == chosen, edit_map)) {
      return undone(*failed, *backups);
    }
  }
  done.backups = std::move(backups).value();
  return done;
}

}  // namespace vq::gamesettings
