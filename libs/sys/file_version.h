// The fixed file version of an executable's version resource.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace vq::sys {

struct FileVersion {
  std::uint32_t most = 0;   // major << 16 | minor
  std::uint32_t least = 0;  // build << 16 | revision
};

// Nothing when the path is not a regular file or has no readable version resource.
std::optional<FileVersion> file_version(const std::filesystem::path& file);

}  // namespace vq::sys
