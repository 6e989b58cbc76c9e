// Where the Call of Duty titles keep their settings files, and which of them the program reads. The
// games write files named "*.txt0", "*.txt1" and "s.*.txt" into a `players` folder; this file holds
// the path texts, name patterns and choices over plain lists, and settings_file_search.h reads the disk.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace vq::gamesettings {

// Windows path texts. A base of "C:", "C:\" or one ending in a separator takes the name directly;
// an empty base gives the name; any other base gets one backslash between.
std::string path_join(std::string_view base, std::string_view name);
// The text after the last '\' or '/'; a bare "C:name" loses its drive.
std::string_view path_file_name(std::string_view path);

// Whether a folder entry's name matches a pattern whose only wildcard is '*', ignoring letter case.
// A name beginning with '.' matches only a pattern beginning with '.'.
bool glob_name_matches(std::string_view name, std::string_view pattern);

// The patterns tried in every folder, in order; those with "*/" look one folder down.
inline constexpr std::string_view kConfigFilePatterns[] = {"*.txt0",   "*.txt1",  "*/*.txt0",
                                                           "*/*.txt1", "s.*.txt", "*/s.*.txt"};

// Whether a matched path is a settings file: a ".txt" file must be named "s.*" and not be a "_bu"
// backup copy; the numbered forms always are.
bool is_config_file_path(std::string_view path);

// Where the search looks, as read from the machine.
struct ConfigSearchPlaces {
  std::optional<std::string> local_app_data;
  std::vector<std::string> package_folders;  // the subfolder names of LOCALAPPDATA\Packages
  std::string documents;
  std::vector<std::string> document_owners;  // OneDrive, OneDriveConsumer, OneDriveCommercial, USERPROFILE
  std::optional<std::string> user_profile;
  std::vector<std::string> user_profile_folders;  // the subfolder names of USERPROFILE
  std::vector<std::string> game_folders;          // found beside running game executables
};

// The folders to search, in order, each text once ignoring letter case (before anything is tested
// on disk). An unset or empty place is passed over.
std::vector<std::string> config_folder_candidates(const ConfigSearchPlaces& places);

// Whether an executable name is one of the Call of Duty games ("cod*.exe", blackops6.exe, blackops7.exe).
bool is_game_process_name(std::string_view name);

// The game folders to test beside an executable: its own folder and up to three above it, each with
// "players", "Players" and "main\players", in that order.
std::vector<std::string> game_folder_candidates(std::string_view executable_path);

// Found files ({path, mtime, size}) newest first; equal times keep their order.
void sort_newest_first(std::vector<base::Json>& files);

// The chosen settings file and the list shown with it.
struct GameConfigChoice {
  std::optional<std::string> path;
  base::Json files = base::Json::array();
};

// What the caller asks of the choice: a game tag to prefer (empty counts as none), name parts to
// avoid, and whether a preferred game must be found.
struct ConfigPreference {
  std::optional<std::string> prefer;
  std::vector<std::string> avoid;
  bool strict = false;
};

// The choice among the found files (newest first): "s.*" files that are no "_bu" copies first.
GameConfigChoice choose_among_config_files(const std::vector<base::Json>& all,
                                           const ConfigPreference& preference);

// The ".txt0" and ".txt1" siblings a file may have: its stem (the path before the last '.' of its
// name, unless that name is only dots and an extension) with each ending.
std::vector<std::string> config_sibling_candidates(std::string_view path);

}  // namespace vq::gamesettings
