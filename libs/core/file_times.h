// A file's last-access and last-write times, read from one file and given to another.
#pragma once

#include <cstdint>
#include <filesystem>

#include "base/result.h"

namespace vq::core {

// Both times in FILETIME ticks (100 ns since 1601).
struct FileTimes {
  std::uint64_t last_access = 0;
  std::uint64_t last_write = 0;
};

// The file's times; a failure gives the system's reason.
base::Result<FileTimes> read_file_times(const std::filesystem::path& file);

// Sets both times of the file, leaving its creation time. Windows takes a time of zero or of all ones
// as "leave this time as it is", so such a time is refused instead of being passed on unset.
base::Status set_file_times(const std::filesystem::path& file, const FileTimes& times);

}  // namespace vq::core
