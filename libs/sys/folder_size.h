// The bytes held by a folder tree, without following links.
#pragma once

#include <cstdint>
#include <filesystem>

namespace vq::sys {

// Files add their sizes; subfolders are added by recursion, except links and junctions, which are
// not followed. A folder that cannot be listed counts 0.
std::uint64_t folder_size(const std::filesystem::path& folder);

}  // namespace vq::sys
