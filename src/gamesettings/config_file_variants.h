// The files of one game's settings that an edit changes together: the file the game names and the
// ".txt0" and ".txt1" copies it writes alternately beside it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vq::gamesettings {

// The path itself, then its ".txt0" and ".txt1" siblings that exist (`config_sibling_candidates`).
// An empty path names no file and has no variants: its siblings would be looked for in the
// program's own folder.
std::vector<std::string> config_file_variants(std::string_view path);

}  // namespace vq::gamesettings
