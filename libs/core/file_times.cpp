#include "core/file_times.h"

#include <windows.h>

#include "core/system_error.h"
#include "core/unique_handle.h"

namespace vq::core {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// FILETIME ticks from 1601-01-01 to 1970-01-01, and ticks in a second.
constexpr std::uint64_t kUnixEpochTicks = 116444736000000000;
constexpr std::int64_t kTicksPerSecond = 10000000;

FILETIME filetime_of(std::uint64_t ticks) {
  return FILETIME{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
}

std::uint64_t ticks_of(const FILETIME& time) {
  return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

bool settable(std::uint64_t ticks) { return ticks != 0 && ticks != ~std::uint64_t{0}; }

UniqueHandle open_attributes(const std::filesystem::path& file, DWORD access) {
  return UniqueHandle(
      CreateFileW(file.c_str(), access, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

}  // namespace

base::Result<FileTimes> read_file_times(const std::filesystem::path& file) {
  const UniqueHandle handle = open_attributes(file, FILE_READ_ATTRIBUTES);
  if (!handle) return base::failure(last_error_text());
  FILETIME access{};
  FILETIME write{};
  if (!GetFileTime(handle.get(), nullptr, &access, &write)) return base::failure(last_error_text());
  return FileTimes{ticks_of(access), ticks_of(write)};
}

std::optional<std::uint64_t> last_write_ticks(const std::filesystem::path& file) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  return ticks_of(data.ftLastWriteTime);
}

double unix_seconds_of_ticks(std::uint64_t ticks) {
  // Before 1970 the difference wraps and reads back as a negative count.
  const auto since_epoch = static_cast<std::int64_t>(ticks - kUnixEpochTicks);
  return static_cast<double>(since_epoch / kTicksPerSecond) +
         static_cast<double>(since_epoch % kTicksPerSecond) / static_cast<double>(kTicksPerSecond);
}

std::optional<double> last_write_unix_seconds(const std::filesystem::path& file) {
  const std::optional<std::uint64_t> ticks = last_write_ticks(file);
  if (!ticks) return std::nullopt;
  return unix_seconds_of_ticks(*ticks);
}

base::Status set_file_times(const std::filesystem::path& file, const FileTimes& times) {
  if (!settable(times.last_access) || !settable(times.last_write))
    return base::failure(system_error_text(ERROR_INVALID_PARAMETER));
  const UniqueHandle handle = open_attributes(file, FILE_WRITE_ATTRIBUTES);
  if (!handle) return base::failure(last_error_text());
  const FILETIME access = filetime_of(times.last_access);
  const FILETIME write = filetime_of(times.last_write);
  if (!SetFileTime(handle.get(), nullptr, &access, &write)) return base::failure(last_error_text());
  return {};
}

}  // namespace vq::core
