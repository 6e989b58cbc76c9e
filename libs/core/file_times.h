// A file's last-access and last-write times, read from one file and given to another.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "base/result.h"

namespace vq::core {

// Both times in FILETIME ticks (100 ns since 1601).
struct FileTimes {
  std::uint64_t last_access = 0;
  std::uint64_t last_write = 0;
};

// The file's times; a failure gives the system's reason.
base::Result<FileTimes> read_file_times(const std::filesystem::path& file);

// The file's last-write time in FILETIME ticks, from its attributes: the file is not opened, so one
// the game holds open reads as well. Nothing when the attributes cannot be read.
std::optional<std::uint64_t> last_write_ticks(const std::filesystem::path& file);

// FILETIME ticks as Unix seconds with their 100-ns fraction, negative before 1970.
double unix_seconds_of_ticks(std::uint64_t ticks);

// The file's last-write time as Unix seconds with the fraction. std::filesystem gives only whole
// seconds here, which ties two files the game writes within one second.
std::optional<double> last_write_unix_seconds(const std::filesystem::path& file);

// Sets both times of the file, leaving its creation time. Windows takes a time of zero or of all ones
// as "leave this time as it is", so such a time is refused instead of being passed on unset.
base::Status set_file_times(const std::filesystem::path& file, const FileTimes& times);

}  // namespace vq::core
