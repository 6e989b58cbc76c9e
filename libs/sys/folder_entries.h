// The entries of one folder with what a search needs to know of each: directory or not, and whether
// it is a symbolic link or junction.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vq::sys {

struct FolderEntry {
  std::string name;  // UTF-8, invalid UTF-16 replaced
  bool directory = false;
  bool link = false;  // a reparse point with a name-surrogate tag
};

// In listing order, without "." and ".."; nothing when the folder cannot be listed.
std::optional<std::vector<FolderEntry>> list_folder_entries(const std::filesystem::path& folder);

}  // namespace vq::sys
