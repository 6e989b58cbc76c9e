// Version numbers of the program and of update manifests: "2.3.107" as [2, 3, 107].
#pragma once

#include <string_view>
#include <vector>

namespace vq::update {

// One number of a version: up to 2^127 - 1 either way.
__extension__ typedef __int128 VersionPart;
// Compared element by element (signed); a prefix is lower than the longer list.
using VersionNumber = std::vector<VersionPart>;

// The numbers between the dots, after white space and leading lower-case "v"s are dropped; each
// piece may carry one sign, decimal digits of any script and single underscores between digits.
// A text that does not read entirely gives [0].
VersionNumber parse_version(std::string_view text);

}  // namespace vq::update
