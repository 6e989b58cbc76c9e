/*
 * Finds where Battlefield 6 keeps its files: the install folders, the user.cfg to edit and the
 * newest saved profile. find_bf6_install tests a list of likely folders, and choose_bf6_user_cfg
 * picks a file from such a list. find_bf6_profile searches the settings folders with
 * collect_profsave_files, orders the hits with sort_newest_first and takes the first. Order
 * carries meaning throughout: earlier entries win.
 */
#include "gamesettings/bf6_files.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "base/file_path.h"
#include "base/json_lookup.h"
#include "base/unicode.h"
#include "core/data_folder.h"
#include "core/environment.h"
#include "core/file_times.h"
#include "core/state_files.h"
#include "gamesettings/config_paths.h"
#include "gamesettings/settings_file_search.h"
#include "sys/folder_entries.h"

namespace vq::gamesettings {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kProfileName = "PROFSAVE_profile";
constexpr int kProfileSearchDepth = 2;
constexpr std::array<std::string_view, 2> kProgramFolders{"ProgramFiles(x86)", "ProgramFiles"};
constexpr std::array<std::string_view, 4> kInstallFolders{
    "Steam\\steamapps\\common\\Battlefield 6", "Steam\\steamapps\\common\\Battlefield REDSEC",
    "EA Games\\Battlefield 6", "Electronic Arts\\EA Desktop\\Battlefield 6"};

// The error_code form does not throw for a path that cannot be read; such a path counts as absent.
bool entry_exists(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  return !error && fs::exists(status);
}

// Takes the folder from the executable path noted in the JSON file. A missing file, a wrong shape
// or a path without a folder part gives no result, and the search goes on without it.
std::optional<std::string> running_game_folder() {
  const auto hint = core::read_json_file(core::data_dir() / "bf6_ruta.json");
  if (!hint || !hint->is_object()) return std::nullopt;
  const auto exe = base::json_text(base::json_member(*hint, "exe"));
  if (!exe) return std::nullopt;
  const fs::path parent = base::path_from_utf8(*exe).parent_path();
  if (parent.empty()) return std::nullopt;
  return base::path_to_utf8(parent);
}

// The Documents folder can be redirected, for instance into OneDrive, and bear an English or a
// Spanish name, so several places are offered. They need not exist: collect_profsave_files skips a
// folder it cannot list.
std::vector<fs::path> settings_folders() {
  std::vector<fs::path> folders;
  if (const std::string documents_text = documents_dir(); !documents_text.empty()) {
    const fs::path documents = base::path_from_utf8(documents_text);
    folders.push_back(documents / "Battlefield 6" / "settings");
    folders.push_back(documents / "Battlefield REDSEC" / "settings");
  }
  if (const std::optional<fs::path> home = core::env_folder("USERPROFILE")) {
    const fs::path& profile = *home;
    folders.push_back(profile / "Documents" / "Battlefield 6" / "settings");
    folders.push_back(profile / "OneDrive" / "Documents" / "Battlefield 6" / "settings");
    folders.push_back(profile / "OneDrive" / "Documentos" / "Battlefield 6" / "settings");
  }
  folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
  return folders;
}

}  // namespace

// Takes the first folder that already has the file, else names the file in the first folder, so
// the returned path may not exist yet. With installs A and B and the file only in B the answer is
// B's; with it in neither, A's.
std::optional<std::string> choose_bf6_user_cfg(const std::vector<std::string>& installs,
                                               const std::function<bool(const std::string&)>& exists) {
  if (installs.empty()) return std::nullopt;
  for (const std::string& folder : installs) {
    std::string file = path_join(folder, "user.cfg");
    if (exists && exists(file)) return file;
  }
  return path_join(installs.front(), "user.cfg");
}

std::vector<std::string> find_bf6_install() {
  std::vector<std::string> candidates;
  // Put first so that the folder of the noted executable comes before the usual places, both here
  // and in choose_bf6_user_cfg.
  if (auto game = running_game_folder()) candidates.push_back(std::move(*game));
  for (std::string_view variable : kProgramFolders) {
    const auto root = core::env_var(variable);
    if (!root) continue;
    for (std::string_view folder : kInstallFolders) candidates.push_back(*root + "\\" + std::string(folder));
  }
  std::vector<std::string> installs;
  for (std::string& candidate : candidates) {
    const fs::path folder = base::path_from_utf8(candidate);
    // Either file is enough, so a folder with a user.cfg but no bf6.exe still counts as an
    // install.
    if (entry_exists(folder / "bf6.exe") || entry_exists(folder / "user.cfg"))
      installs.push_back(std::move(candidate));
  }
  return installs;
}

// `depth` is the number of folder levels still to enter: with 2, the folder itself, its subfolders
// and theirs are searched. Hits are added to `found`, which is not cleared first.
void collect_profsave_files(const fs::path& folder, int depth, std::vector<std::string>& found) {
  const auto entries = sys::list_folder_entries(folder);
  if (!entries) return;
  for (const sys::FolderEntry& entry : *entries) {
    const fs::path path = folder / base::path_from_utf8(entry.name);
    // Links are not entered, so the search cannot leave the folder through one or run in a circle.
    if (depth != 0 && entry.directory && !entry.link) {
      collect_profsave_files(path, depth - 1, found);
      continue;
    }
    if (base::ascii_iequals(entry.name, kProfileName)) found.push_back(base::path_to_utf8(path));
  }
}

void sort_newest_first(std::vector<std::string>& paths) {
  if (paths.size() >= 2) {
    // Each time is read once, before sorting. Reading it inside the comparison could give changing
    // answers while a file is being written, and std::stable_sort needs a consistent order.
    std::vector<std::pair<std::optional<std::uint64_t>, std::string>> timed;
    for (std::string& path : paths)
      timed.emplace_back(core::last_write_ticks(base::path_from_utf8(path)), std::move(path));
    std::stable_sort(timed.begin(), timed.end(), [](const auto& a, const auto& b) {
      // A file whose time cannot be read goes after those with one; two such files count as equal
      // and keep the order in which they were found.
      if (!a.first || !b.first) return a.first.has_value() && !b.first.has_value();
      return *a.first > *b.first;
    });
    paths.clear();
    for (auto& [time, path] : timed) paths.push_back(std::move(path));
  }
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
}

// With several profiles, for instance one in Documents and one in OneDrive, the one written last
// is taken.
std::optional<std::string> find_bf6_profile() {
  std::vector<std::string> found;
  for (const fs::path& folder : settings_folders())
    collect_profsave_files(folder, kProfileSearchDepth, found);
  sort_newest_first(found);
  if (found.empty()) return std::nullopt;
  return found.front();
}

}  // namespace vq::gamesettings
