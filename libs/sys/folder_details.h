// The entries of one folder with what a listing tells of each without opening it: directory or not,
// link or junction, size and last-write time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vq::sys {

struct FolderDetail {
  std::string name;  // UTF-8, invalid UTF-16 replaced
  bool directory = false;
  bool link = false;  // a reparse point with a name-surrogate tag
  std::uint64_t size = 0;
  double write_time = 0;  // Unix seconds; 0 before 1970
};

// In listing order, without "." and ".."; nothing when the folder cannot be listed.
std::optional<std::vector<FolderDetail>> list_folder_details(const std::filesystem::path& folder);

}  // namespace vq::sys
