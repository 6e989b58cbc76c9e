/*
 * Binds the install search to the real file system. The search in game_installs_from sees only the
 * functions of InstallFileSystem, which are filled here with calls that list folders, read file
 * versions and format dates.
 */
#include <filesystem>

#include "base/file_path.h"
#include "core/local_time.h"
#include "hardware/game_installs.h"
#include "sys/file_version.h"
#include "sys/folder_details.h"

namespace vq::hardware {
namespace {

// Returns nullopt for a folder that cannot be listed, as distinct from an empty vector for an
// empty one.
std::optional<std::vector<ListedEntry>> list_entries(const std::string& folder) {
  auto details = sys::list_folder_details(base::path_from_utf8(folder));
  if (!details) return std::nullopt;
  std::vector<ListedEntry> entries;
  entries.reserve(details->size());
  for (sys::FolderDetail& detail : *details) {
    entries.push_back(
        {std::move(detail.name), detail.directory, detail.link, detail.size, detail.write_time});
  }
  return entries;
}

InstallFileSystem this_pc() {
  InstallFileSystem fs;
  // The error_code overload turns an unreachable path into false instead of an exception.
  fs.is_folder = [](const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(base::path_from_utf8(path), error);
  };
  fs.list = list_entries;
  fs.version = [](const std::string& file) -> std::optional<std::string> {
    const auto version = sys::file_version(base::path_from_utf8(file));
    if (!version) return std::nullopt;
    return version_text(version->most, version->least);
  };
  fs.date_text = [](double unix_secs) { return core::format_local_time(unix_secs, "%Y-%m-%d"); };
  return fs;
}

}  // namespace

base::Json game_installs(const base::Json& config) {
  return game_installs_from(config, find_game_installs(), this_pc());
}

}  // namespace vq::hardware
