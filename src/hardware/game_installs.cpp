/*
 * Builds the install list from the launchers' entries, the configuration and a replaceable file
 * system. install_folders settles which folders count, then each is walked twice: once for game
 * executables, limited by depth, and once for its size, limited by file count. Both walks use an
 * explicit stack and skip folders they cannot list.
 */
#include "hardware/game_installs.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "base/json_lookup.h"
#include "base/unicode.h"
#include "common/games.h"

namespace vq::hardware {
namespace {

constexpr std::string_view kConfiguredName = "Call of Duty";
constexpr std::string_view kConfiguredLauncher = "—";
constexpr std::string_view kGenericTitle = "Call of Duty";

// Adds a backslash only when the folder does not already end in a separator, so "C:\" and "x" give
// "C:\x".
std::string joined(const std::string& folder, std::string_view name) {
  std::string path = folder;
  if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
  path += name;
  return path;
}

bool already_listed(const std::vector<InstallFolder>& folders, std::string_view path) {
  return std::any_of(folders.begin(), folders.end(),
                     [&](const InstallFolder& folder) { return base::ascii_iequals(folder.path, path); });
}

// Entries in ascending order of their full paths: within one folder, the order of their names.
std::vector<ListedEntry> sorted_entries(std::vector<ListedEntry> entries) {
  std::sort(entries.begin(), entries.end(),
            [](const ListedEntry& a, const ListedEntry& b) { return a.name < b.name; });
  return entries;
}

// Leaving out links keeps the walks inside the tree and stops a link to a parent folder from
// looping.
bool plain_folder(const ListedEntry& entry) { return entry.directory && !entry.link; }

}  // namespace

std::vector<InstallFolder> install_folders(const base::Json& launcher_cod, const base::Json& game_dir,
                                           const std::function<bool(const std::string&)>& is_folder) {
  std::vector<InstallFolder> folders;
  std::vector<const base::Json*> elements;
  // A single object in place of an array is treated as a list of one; null means no entries.
  if (launcher_cod.is_array()) {
    for (const base::Json& element : launcher_cod) elements.push_back(&element);
  } else if (!launcher_cod.is_null()) {
    elements.push_back(&launcher_cod);
  }
  for (const base::Json* element : elements) {
    const auto path = base::json_text(base::json_member(*element, "path"));
    // The text checks come first, so the disk is asked only about new, non-empty paths. For
    // duplicates the first entry keeps its name and launcher.
    if (!path || path->empty() || already_listed(folders, *path) || !is_folder(std::string(*path))) continue;
    // Only a true boolean means Steam; a missing or differently typed value counts as Battle.net.
    const bool steam = base::json_bool(base::json_member(*element, "steam")) == true;
    folders.push_back({std::string(*path),
                       std::string(base::json_text(base::json_member(*element, "name")).value_or("")),
                       steam ? "Steam" : "Battle.net"});
  }
  // Comes after the launcher entries, so a folder that a launcher also lists keeps the launcher's
  // details.
  const auto configured = base::json_text(&game_dir);
  if (configured && !configured->empty() && !already_listed(folders, *configured) &&
      is_folder(std::string(*configured))) {
    folders.push_back(
        {std::string(*configured), std::string(kConfiguredName), std::string(kConfiguredLauncher)});
  }
  return folders;
}

std::vector<KnownExecutable> known_executables(const base::Json& config) {
  std::vector<KnownExecutable> known;
  const base::Json table = common::games_table(config);
  if (!table.is_array()) return known;
  for (const base::Json& entry : table) {
    known.push_back({base::to_lower_utf8(base::json_text(base::json_member(entry, "exe")).value_or("")),
                     std::string(base::json_text(base::json_member(entry, "name")).value_or(""))});
  }
  return known;
}

std::optional<std::string> executable_title(std::string_view file_name,
                                            const std::vector<KnownExecutable>& known) {
  const std::string lower = base::to_lower_utf8(file_name);
  // The table is searched before the general name shape, so a known game gets its own title rather
  // than the generic one.
  for (const KnownExecutable& entry : known) {
    if (entry.lower_exe == lower) return entry.name;
  }
  if (common::looks_like_game_exe(lower)) return std::string(kGenericTitle);
  return std::nullopt;
}

// "D:\Games" gives "D"; a network path such as "\\server\share" has no colon at index 1 and gives
// empty text.
std::string drive_of(std::string_view path) {
  const std::size_t colon = path.find(':');
  if (colon != 1) return {};
  return std::string(path.substr(0, 1));
}

std::string version_text(std::uint32_t most, std::uint32_t least) {
  return fmt::format("{}.{}.{}.{}", most >> 16, most & 0xFFFF, least >> 16, least & 0xFFFF);
}

base::Json find_executables(const std::string& folder, const std::vector<KnownExecutable>& known,
                            const InstallFileSystem& fs) {
  base::Json exes = base::Json::array();
  std::vector<std::pair<std::string, int>> stack{{folder, 0}};
  while (!stack.empty()) {
    auto [current, depth] = std::move(stack.back());
    stack.pop_back();
    // The install folder itself is depth 0, so files at depth 3 are still examined and deeper
    // folders are dropped without being listed.
    if (depth > kMaxExecutableDepth) continue;
    auto entries = fs.list(current);
    // An unreadable folder costs only its own contents; the search goes on with the rest of the
    // stack.
    if (!entries) continue;
    for (const ListedEntry& entry : sorted_entries(std::move(*entries))) {
      const std::string path = joined(current, entry.name);
      if (plain_folder(entry)) {
        // Folders are stacked in ascending order and taken from the back, which is why the
        // last-sorted one is visited first.
        stack.emplace_back(path, depth + 1);
        continue;
      }
      const auto title = executable_title(entry.name, known);
      if (!title) continue;
      base::Json exe = base::Json::object();
      exe["exe"] = entry.name;
      exe["title"] = *title;
      exe["path"] = path;
      const auto version = fs.version(path);
      // An executable without readable version information is still listed, with a null version.
      exe["version"] = version ? base::Json(*version) : base::Json(nullptr);
      exe["mtime"] = fs.date_text(entry.write_time);
      exes.push_back(std::move(exe));
    }
  }
  return exes;
}

std::uint64_t install_size(const std::string& folder, const InstallFileSystem& fs) {
  std::uint64_t total = 0;
  std::size_t counted = 0;
  std::vector<std::string> stack{folder};
  while (!stack.empty()) {
    const std::string current = std::move(stack.back());
    stack.pop_back();
    auto entries = fs.list(current);
    if (!entries) continue;
    // Sorting fixes the visiting order, so when the file limit cuts the count short, the same
    // unchanged tree gives the same total.
    for (const ListedEntry& entry : sorted_entries(std::move(*entries))) {
      if (plain_folder(entry)) {
        stack.push_back(joined(current, entry.name));
        continue;
      }
      // Tested before adding, so exactly kMaxCountedFiles files are summed; the total is then a
      // lower bound for a larger tree.
      if (counted == kMaxCountedFiles) return total;
      total += entry.size;
      ++counted;
    }
  }
  return total;
}

base::Json game_installs_from(const base::Json& config, const base::Json& launcher_installs,
                              const InstallFileSystem& fs) {
  const base::Json* cod = base::json_member(launcher_installs, "cod");
  const base::Json* game_dir = base::json_member(config, "game_dir");
  // Absent keys are passed as null, which install_folders reads as nothing listed and nothing
  // configured.
  const std::vector<InstallFolder> folders = install_folders(
      cod ? *cod : base::Json(nullptr), game_dir ? *game_dir : base::Json(nullptr), fs.is_folder);
  const std::vector<KnownExecutable> known = known_executables(config);
  base::Json installs = base::Json::array();
  for (const InstallFolder& folder : folders) {
    base::Json install = base::Json::object();
    install["name"] = folder.name;
    install["path"] = folder.path;
    install["launcher"] = folder.launcher;
    install["drive"] = drive_of(folder.path);
    install["exes"] = find_executables(folder.path, known, fs);
    install["size"] = install_size(folder.path, fs);
    installs.push_back(std::move(install));
  }
  return installs;
}

}  // namespace vq::hardware
