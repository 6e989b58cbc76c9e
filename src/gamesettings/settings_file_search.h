// Finding the Call of Duty settings files on this PC: the Documents folder and its OneDrive copies,
// the store package's folders, and the folders beside a running game executable.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "gamesettings/config_file_variants.h"
#include "gamesettings/config_paths.h"

namespace vq::gamesettings {

// The user's Documents folder: the shell's "Personal" folder, else the home folder's "Documents";
// empty when neither names an absolute path.
std::string documents_dir();

// The entry names of a folder in listing order (only its subfolders with `dirs_only`); empty when
// it cannot be listed.
std::vector<std::string> list_dir_names(std::string_view folder, bool dirs_only);

// The full paths of a folder's entries whose names match the pattern (`glob_name_matches`).
std::vector<std::string> glob_dir(std::string_view folder, std::string_view pattern, bool dirs_only);

// Every settings file found, {path, mtime, size}, newest first.
std::vector<base::Json> find_game_config_files();

// The file the program reads: the caller's own file when it names one that exists, else the
// choice among the found files.
GameConfigChoice choose_game_config_file(const std::optional<std::string>& path,
                                         const ConfigPreference& preference);

}  // namespace vq::gamesettings
