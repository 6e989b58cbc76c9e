#include "core/local_time.h"

#include <windows.h>

namespace vq::core {

base::LocalDateTime unix_to_local_time(double unix_secs) {
  const std::uint64_t ticks = base::unix_to_filetime(unix_secs);
  FILETIME filetime;
  filetime.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFF);
  filetime.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  SYSTEMTIME utc{};
  SYSTEMTIME local{};
  // The zone and daylight-saving rules currently set in Windows; the UTC calendar when either fails.
  if (!FileTimeToSystemTime(&filetime, &utc) || !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) {
    return base::utc_from_unix(unix_secs);
  }
  return {local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond};
}

std::string format_local_time(double unix_secs, std::string_view pattern) {
  return base::format_date_time(unix_to_local_time(unix_secs), pattern);
}

}  // namespace vq::core
