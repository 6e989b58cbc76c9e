// The files a clean-up target names: folder and file patterns with environment references and at
// most one "*" in their last part, how many bytes they hold and deleting them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace vq::tweaks {

// Past this many files a size count stops with the total so far.
inline constexpr std::uint64_t kMaxCountedFiles = 200000;

// The existing paths a pattern names.
std::vector<std::filesystem::path> expand_path_pattern(std::string_view pattern);

// The bytes of every file under the patterns' paths, links counted as entries and never followed.
std::uint64_t paths_size(std::span<const std::string_view> patterns);

// Deletes what the patterns name; a folder named by a pattern stays, emptied. The bytes freed; what
// cannot be deleted stays and counts nothing.
std::uint64_t clean_paths(std::span<const std::string_view> patterns);

}  // namespace vq::tweaks
