// The settings files of one game that belong together: the file itself and its .txt0 and .txt1
// siblings, which the game writes alternately.
#pragma once

#include <string>
#include <vector>

namespace vq::matches {

// The path, then the path with its extension replaced by .txt0 and by .txt1, each of those two only
// when it differs from the path and names an existing file. Paths are UTF-8 texts.
std::vector<std::string> config_file_variants(const std::string& path);

}  // namespace vq::matches
