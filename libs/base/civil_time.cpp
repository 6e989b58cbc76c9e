#include "base/civil_time.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

namespace vq::base {
namespace {

constexpr std::uint64_t kUnixEpochAsFiletime = 116444736000000000ULL;
constexpr std::int64_t kSecondsPerDay = 86400;

void replace_all(std::string& text, std::string_view token, std::string_view value) {
  for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size())) {
    text.replace(at, token.size(), value);
  }
}

}  // namespace

std::uint64_t unix_to_filetime(double unix_secs) {
  const double secs = std::isnan(unix_secs) || unix_secs < 0 ? 0.0 : unix_secs;
  const double ticks = secs * 1e7;
  constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
  // 2^64 as a double; anything at or above it saturates, as does the sum below.
  if (ticks >= 18446744073709551616.0) return kMax;
  const auto whole = static_cast<std::uint64_t>(ticks);
  return whole > kMax - kUnixEpochAsFiletime ? kMax : whole + kUnixEpochAsFiletime;
}

// Howard Hinnant's days-to-civil: 400-year eras of 146097 days counted from 0000-03-01.
LocalDateTime civil_from_days(std::int64_t days) {
  const std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t day_of_era = z - era * 146097;
  const std::int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const std::int64_t shifted_month = (5 * day_of_year + 2) / 153;
  LocalDateTime date;
  date.day = static_cast<int>(day_of_year - (153 * shifted_month + 2) / 5 + 1);
  date.month = static_cast<int>(shifted_month < 10 ? shifted_month + 3 : shifted_month - 9);
  date.year = static_cast<int>(year_of_era + era * 400 + (date.month <= 2 ? 1 : 0));
  return date;
}

std::int64_t days_from_civil(int year, int month, int day) {
  const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t year_of_era = y - era * 400;
  const std::int64_t day_of_year = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const std::int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

LocalDateTime utc_from_unix(double unix_secs) {
  std::int64_t seconds = 0;
  if (std::isnan(unix_secs)) {
    seconds = 0;
  } else if (unix_secs >= 9223372036854775808.0) {
    seconds = std::numeric_limits<std::int64_t>::max();
  } else if (unix_secs <= -9223372036854775808.0) {
    seconds = std::numeric_limits<std::int64_t>::min();
  } else {
    seconds = static_cast<std::int64_t>(unix_secs);  // cut toward zero
  }
  std::int64_t days = seconds / kSecondsPerDay;
  std::int64_t second_of_day = seconds % kSecondsPerDay;
  if (second_of_day < 0) {
    second_of_day += kSecondsPerDay;
    --days;
  }
  LocalDateTime time = civil_from_days(days);
  time.hour = static_cast<int>(second_of_day / 3600);
  time.minute = static_cast<int>(second_of_day / 60 % 60);
  time.second = static_cast<int>(second_of_day % 60);
  return time;
}

std::string format_date_time(const LocalDateTime& time, std::string_view pattern) {
  std::string text(pattern);
  replace_all(text, "%Y", fmt::format("{:04}", time.year));
  replace_all(text, "%m", fmt::format("{:02}", time.month));
  replace_all(text, "%d", fmt::format("{:02}", time.day));
  replace_all(text, "%H", fmt::format("{:02}", time.hour));
  replace_all(text, "%M", fmt::format("{:02}", time.minute));
  replace_all(text, "%S", fmt::format("{:02}", time.second));
  return text;
}

}  // namespace vq::base
