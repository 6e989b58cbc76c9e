// Calendar dates of BIOS releases, read from the forms WMI, the makers' services and the cache use.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"

namespace vq::hardware {

// Always a valid Gregorian date; ordered by year, month, day.
struct CalendarDate {
  std::int32_t year = 1970;
  std::uint32_t month = 1;
  std::uint32_t day = 1;
  auto operator<=>(const CalendarDate&) const = default;
};

// Whether the three numbers form a valid date (year 1 to 9999).
bool is_valid_date(std::int64_t year, std::int64_t month, std::int64_t day);

// yyyy-mm-dd, yyyy/mm/dd, yyyymmdd, mm/dd/yyyy or dd/mm/yyyy in the first ten characters, else a
// 20yy-m-d date (any of - / . between) anywhere in the text; nothing when none is a valid date.
std::optional<CalendarDate> parse_bios_date(const base::Json& value);

// The pattern with every %Y (at least four digits), then %m and %d (two digits) replaced.
std::string format_date(const CalendarDate& date, std::string_view pattern);

// Days from 1970-01-01 in the proleptic Gregorian calendar.
std::int64_t date_day_number(const CalendarDate& date);

}  // namespace vq::hardware
