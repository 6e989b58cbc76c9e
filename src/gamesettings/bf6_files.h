// Where Battlefield 6 keeps its files: the install folders that may hold user.cfg, and the newest
// PROFSAVE_profile under the settings folders in Documents.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vq::gamesettings {

// Install folders holding bf6.exe or user.cfg, the running game's folder first; possibly empty.
std::vector<std::string> find_bf6_install();
// The user.cfg that the settings row judges and the fix edits: that of the first install folder holding
// one, else the one the first folder would hold; none without an install folder.
std::optional<std::string> choose_bf6_user_cfg(const std::vector<std::string>& installs,
                                               const std::function<bool(const std::string&)>& exists);
// The PROFSAVE_profile written last, when there is one.
std::optional<std::string> find_bf6_profile();
// Appends every PROFSAVE_profile in the folder and `depth` levels of subfolders below it; links and
// junctions are not followed.
void collect_profsave_files(const std::filesystem::path& folder, int depth, std::vector<std::string>& found);
// Newest first by last write; files whose time cannot be read go last; repeated paths merged.
void sort_newest_first(std::vector<std::string>& paths);

}  // namespace vq::gamesettings
