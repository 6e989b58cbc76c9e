/*
 * Gathers the places a settings file may lie in, searches the folders made from them by name
 * pattern, and turns the hits into JSON entries from which one file is chosen. The raw places come
 * from environment variables, the registry and running processes; config_folder_candidates makes
 * folders of them and find_game_config_files walks those. The one state kept between calls is the
 * cache of folders seen beside running games, guarded by its own mutex. A lookup that fails yields
 * an empty result instead of an error, so an absent place just adds no files.
 */
#include "gamesettings/settings_file_search.h"

#include <chrono>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <variant>

#include "base/file_path.h"
#include "base/unicode.h"
#include "core/environment.h"
#include "core/file_times.h"
#include "core/folder_listing.h"
#include "core/processes.h"
#include "core/registry.h"

namespace vq::gamesettings {
namespace {

namespace fs = std::filesystem;
using base::Json;

constexpr std::string_view kShellFoldersKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
// A game started just after a scan can go unnoticed for up to this long.
constexpr std::chrono::seconds kProcessScanInterval{30};

// The error_code overload keeps a missing or unreadable path from throwing; such a path counts as
// no folder.
bool is_folder(std::string_view path) {
  std::error_code error;
  return fs::is_directory(base::path_from_utf8(path), error);
}

bool is_regular_file(std::string_view path) {
  std::error_code error;
  return fs::is_regular_file(base::path_from_utf8(path), error);
}

std::optional<double> last_write_seconds(std::string_view path) {
  return core::last_write_unix_seconds(base::path_from_utf8(path));
}

// JSON has no form for NaN or infinity, so they become null just as a missing time does.
Json time_json(std::optional<double> seconds) {
  return seconds && std::isfinite(*seconds) ? Json(*seconds) : Json(nullptr);
}

// Game folders found beside running executables; they stay searched after the game closes.
class GameFolderCache {
 public:
  // Scans under the lock, so callers that arrive together wait for one scan instead of each
  // starting their own. The folders are returned as a copy, since a later scan may grow the list
  // once the lock is released.
  std::vector<std::string> refreshed() {
    std::lock_guard lock(mutex_);
    const auto now = std::chrono::steady_clock::now();
    // The steady clock does not follow changes of the system time. After a scan at second 0, a
    // call at second 29 gets the stored folders and one at second 30 scans again.
    if (!last_scan_ || now - *last_scan_ >= kProcessScanInterval) {
      last_scan_ = now;
      scan();
    }
    return folders_;
  }

 private:
  // Must run with mutex_ held, as refreshed does: it both reads folders_ and appends to it.
  void scan() {
    for (const core::ProcInfo& process : core::list_processes_detailed()) {
      if (!is_game_process_name(process.name)) continue;
      const std::optional<std::string> image = core::process_image_path(process.pid);
      if (!image) continue;
      for (const std::string& folder : game_folder_candidates(*image)) {
        if (!is_folder(folder)) continue;
        // Windows paths that differ only in case name the same folder, so the comparison ignores
        // ASCII case and a second process from that folder adds no duplicate.
        const bool known = std::ranges::any_of(
            folders_, [&](const std::string& cached) { return base::ascii_iequals(cached, folder); });
        if (!known) folders_.push_back(folder);
      }
    }
  }

  std::mutex mutex_;
  std::vector<std::string> folders_;
  std::optional<std::chrono::steady_clock::time_point> last_scan_;
};

GameFolderCache& game_folder_cache() {
  static GameFolderCache cache;
  return cache;
}

// A folder variable that is set to an absolute path; a relative one would search the program's folder.
std::optional<std::string> set_env(std::string_view name) {
  const std::optional<fs::path> folder = core::env_folder(name);
  if (!folder) return std::nullopt;
  return base::path_to_utf8(*folder);
}

ConfigSearchPlaces search_places() {
  ConfigSearchPlaces places;
  places.local_app_data = set_env("LOCALAPPDATA");
  // The packages lie below this folder, so without the variable package_folders stays empty.
  if (places.local_app_data)
    places.package_folders = list_dir_names(path_join(*places.local_app_data, "Packages"), true);
  places.documents = documents_dir();
  for (const std::string_view name : {"OneDrive", "OneDriveConsumer", "OneDriveCommercial", "USERPROFILE"}) {
    if (std::optional<std::string> value = set_env(name)) places.document_owners.push_back(std::move(*value));
  }
  places.user_profile = set_env("USERPROFILE");
  if (places.user_profile) places.user_profile_folders = list_dir_names(*places.user_profile, true);
  places.game_folders = game_folder_cache().refreshed();
  return places;
}

std::vector<std::string> matches_in(const std::string& folder, std::string_view pattern) {
  if (!pattern.starts_with("*/")) return glob_dir(folder, pattern, false);
  std::vector<std::string> found;
  for (const std::string& sub : glob_dir(folder, "*", true)) {
    for (std::string& path : glob_dir(sub, pattern.substr(2), false)) found.push_back(std::move(path));
  }
  return found;
}

std::optional<Json> found_file(const std::string& path) {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(base::path_from_utf8(path), error);
  const std::optional<double> mtime = last_write_seconds(path);
  // A file that vanishes between the listing and this point is left out instead of being listed
  // with gaps.
  if (error || !mtime) return std::nullopt;
  Json file = Json::object();
  file["path"] = path;
  file["mtime"] = time_json(mtime);
  file["size"] = static_cast<std::uint64_t>(size);
  return file;
}

}  // namespace

std::string documents_dir() {
  if (const std::optional<core::RegValue> value =
          core::reg_read_value("HKCU", kShellFoldersKey, "Personal")) {
    // The value holds one alternative, so at most one of the two checks sets the pointer. A
    // registry value of another type leaves it null and the home folder decides.
    const std::string* text = nullptr;
    if (const auto* sz = std::get_if<core::RegSz>(&*value)) text = &sz->text;
    if (const auto* expand = std::get_if<core::RegExpandSz>(&*value)) text = &expand->text;
    if (text && !text->empty()) {
      if (const std::optional<fs::path> folder = core::expand_env_path(*text))
        return base::path_to_utf8(*folder);
    }
  }
  std::optional<fs::path> home = core::env_folder("USERPROFILE");
  if (!home) home = core::expand_env_path("%HOMEDRIVE%%HOMEPATH%");
  return home ? path_join(base::path_to_utf8(*home), "Documents") : std::string();
}

std::vector<std::string> list_dir_names(std::string_view folder, bool dirs_only) {
  std::vector<std::string> names;
  core::FolderCursor cursor(base::path_from_utf8(folder));
  while (std::optional<std::string> name = cursor.next()) {
    if (dirs_only && !is_folder(path_join(folder, *name))) continue;
    names.push_back(std::move(*name));
  }
  return names;
}

std::vector<std::string> glob_dir(std::string_view folder, std::string_view pattern, bool dirs_only) {
  std::vector<std::string> paths;
  for (const std::string& name : list_dir_names(folder, dirs_only)) {
    if (glob_name_matches(name, pattern)) paths.push_back(path_join(folder, name));
  }
  return paths;
}

std::vector<Json> find_game_config_files() {
  std::vector<Json> files;
  for (const std::string& folder : config_folder_candidates(search_places())) {
    if (!is_folder(folder)) continue;
    for (const std::string_view pattern : kConfigFilePatterns) {
      for (const std::string& path : matches_in(folder, pattern)) {
        // The pattern was matched against names; this test judges the whole path.
        if (!is_config_file_path(path)) continue;
        if (std::optional<Json> file = found_file(path)) files.push_back(std::move(*file));
      }
    }
  }
  sort_newest_first(files);
  return files;
}

GameConfigChoice choose_game_config_file(const std::optional<std::string>& path,
                                         const ConfigPreference& preference) {
  // An existing file named by the caller wins without a search, and the preference is not
  // consulted. An empty path, a folder or a missing file falls through to the search. The entry
  // made here carries no size, unlike those of found_file.
  if (path && !path->empty() && is_regular_file(*path)) {
    GameConfigChoice choice;
    choice.path = *path;
    Json file = Json::object();
    file["path"] = *path;
    file["mtime"] = time_json(last_write_seconds(*path));
    choice.files.push_back(std::move(file));
    return choice;
  }
  return choose_among_config_files(find_game_config_files(), preference);
}

}  // namespace vq::gamesettings
