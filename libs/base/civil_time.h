// Calendar arithmetic without a time zone: Unix time to the proleptic Gregorian calendar, and the
// few date patterns the program writes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vq::base {

struct LocalDateTime {
  int year = 1970;
  int month = 1;   // 1-12
  int day = 1;     // 1-31
  int hour = 0;    // 0-23
  int minute = 0;  // 0-59
  int second = 0;  // 0-59
  bool operator==(const LocalDateTime&) const = default;
};

// The FILETIME of a Unix time: negative and NaN count as 0, the fraction is cut, too large saturates.
std::uint64_t unix_to_filetime(double unix_secs);

// The UTC calendar time of a Unix time (fraction cut toward zero, saturating, NaN as 0); keeps times
// before 1970.
LocalDateTime utc_from_unix(double unix_secs);

// Days since 1970-01-01 to a date, and back.
LocalDateTime civil_from_days(std::int64_t days);
std::int64_t days_from_civil(int year, int month, int day);

// Replaces every "%Y" (at least four digits), then "%m", "%d", "%H", "%M" and "%S" (two digits each).
// Nothing else is interpreted: other letters after "%" and "%%" are copied as they are.
std::string format_date_time(const LocalDateTime& time, std::string_view pattern);

}  // namespace vq::base
