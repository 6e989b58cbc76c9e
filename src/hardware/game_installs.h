// The installs of the served game on this PC: each install folder with the launcher it came from,
// its drive, its total size and the game executables inside it with their versions and dates.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace vq::hardware {

// {cod: [{name, path, steam}], bnet, steam} from the uninstall entries of the registry.
base::Json find_game_installs();

// The install list of the machine profile, read from this PC.
base::Json game_installs(const base::Json& config);

// What the install search needs of the file system, so that it can be tried on any tree.
struct ListedEntry {
  std::string name;
  bool directory = false;
  bool link = false;
  std::uint64_t size = 0;
  double write_time = 0;  // Unix seconds
};

struct InstallFileSystem {
  std::function<bool(const std::string& path)> is_folder;  // links to folders count
  std::function<std::optional<std::vector<ListedEntry>>(const std::string& folder)> list;
  std::function<std::optional<std::string>(const std::string& file)> version;  // "1.2.3.4"
  std::function<std::string(double unix_secs)> date_text;                      // "%Y-%m-%d"
};

struct InstallFolder {
  std::string path;
  std::string name;
  std::string launcher;  // "Steam", "Battle.net" or "—"
};

struct KnownExecutable {
  std::string lower_exe;
  std::string name;
};

inline constexpr int kMaxExecutableDepth = 3;
inline constexpr std::size_t kMaxCountedFiles = 400'000;

// The launchers' folders, then the configured `game_dir`, each folder once (ASCII case ignored).
std::vector<InstallFolder> install_folders(const base::Json& launcher_cod, const base::Json& game_dir,
                                           const std::function<bool(const std::string&)>& is_folder);

// The executables of the games table, lower-cased, with their games' names.
std::vector<KnownExecutable> known_executables(const base::Json& config);

// The title of a file name: the game of a known executable, "Call of Duty" for another name of the
// game's shape, nothing for any other file.
std::optional<std::string> executable_title(std::string_view file_name,
                                            const std::vector<KnownExecutable>& known);

// The text before the path's first ":" when it is one character; else empty.
std::string drive_of(std::string_view path);

// "{major}.{minor}.{build}.{revision}" of a fixed file version's two halves.
std::string version_text(std::uint32_t most, std::uint32_t least);

// The executables of the folder and of up to three levels of subfolders, each folder's files
// before its subfolders and the last-sorted subfolder first.
base::Json find_executables(const std::string& folder, const std::vector<KnownExecutable>& known,
                            const InstallFileSystem& fs);

// The bytes of the first 400,000 files of the tree, links not followed.
std::uint64_t install_size(const std::string& folder, const InstallFileSystem& fs);

// The install list from what the launchers list and the configuration names.
base::Json game_installs_from(const base::Json& config, const base::Json& launcher_installs,
                              const InstallFileSystem& fs);

}  // namespace vq::hardware
