/*
 * Checks the conversions from Unix seconds to UTC dates and to FILETIME counts, the day numbers
 * behind the dates, and the date formatter. Several cases pass a converted time through the
 * formatter, so an error in either shows as wrong text. The two day-number functions are also run
 * against each other.
 */
#include "base/civil_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vq::base {
namespace {

TEST(CivilTime, UnixZeroIsTheEpoch) {
  EXPECT_EQ(format_date_time(utc_from_unix(0), "%Y-%m-%d %H:%M:%S"), "1970-01-01 00:00:00");
}

TEST(CivilTime, FractionsAreCutNotRounded) { EXPECT_EQ(utc_from_unix(59.9).second, 59); }

TEST(CivilTime, KeepsTimesBefore1970) {
  // Seconds must be divided rounding down: -1 belongs to day -1 at second 86399, not to day 0.
  EXPECT_EQ(format_date_time(utc_from_unix(-1), "%Y-%m-%d %H:%M:%S"), "1969-12-31 23:59:59");
  // An exact multiple must not slip back one day more.
  EXPECT_EQ(format_date_time(utc_from_unix(-86400), "%Y-%m-%d %H:%M:%S"), "1969-12-31 00:00:00");
}

TEST(CivilTime, KnowsLeapDays) {
  // 2024-02-29 12:34:56 UTC
  EXPECT_EQ(format_date_time(utc_from_unix(1709210096), "%Y-%m-%d %H:%M:%S"), "2024-02-29 12:34:56");
  // 2000 divides by 400, so it is a leap year although it ends a century. This is day 11016, and
  // March 1 is 11017.
  EXPECT_EQ(format_date_time(utc_from_unix(951782400), "%Y-%m-%d"), "2000-02-29");
  EXPECT_EQ(days_from_civil(2000, 3, 1), 11017);
  // The range spans about 2190 years on each side of 1970, so negative years are included.
  for (std::int64_t day = -800000; day <= 800000; day += 997) {
    const LocalDateTime date = civil_from_days(day);
    EXPECT_EQ(days_from_civil(date.year, date.month, date.day), day);
  }
}

TEST(CivilTime, NanAndHugeValuesDoNotBreak) {
  // NaN is taken as zero; for the huge values only the absence of an exception is required.
  EXPECT_EQ(utc_from_unix(std::nan("")), utc_from_unix(0));
  EXPECT_NO_THROW(utc_from_unix(1e300));
  EXPECT_NO_THROW(utc_from_unix(-1e300));
}

TEST(CivilTime, FiletimeOfUnixTime) {
  EXPECT_EQ(unix_to_filetime(0), 116444736000000000ULL);
  EXPECT_EQ(unix_to_filetime(-5), 116444736000000000ULL);
  EXPECT_EQ(unix_to_filetime(std::nan("")), 116444736000000000ULL);
  // FILETIME counts steps of 100 ns, so 1.5 seconds add 15,000,000. Negative times and NaN stay at
  // the 1970 value, and too large ones stop at the maximum.
  EXPECT_EQ(unix_to_filetime(1.5), 116444736015000000ULL);
  EXPECT_EQ(unix_to_filetime(1e300), std::numeric_limits<std::uint64_t>::max());
}

TEST(DatePattern, ReplacesEachFieldEverywhere) {
  const LocalDateTime time{2026, 1, 5, 7, 8, 9};
  EXPECT_EQ(format_date_time(time, "%Y%Y"), "20262026");
  EXPECT_EQ(format_date_time(time, "%m"), "01");
  // Unknown codes stay as written, and "%%" is not shortened to one sign.
  EXPECT_EQ(format_date_time(time, "%y %% %q"), "%y %% %q");
  EXPECT_EQ(format_date_time(time, "%Y%m%d_%H%M%S"), "20260105_070809");
  EXPECT_EQ(format_date_time(time, "Captura %d/%m %H:%M:%S"), "Captura 05/01 07:08:09");
  EXPECT_EQ(format_date_time(LocalDateTime{987, 12, 31, 23, 59, 59}, "%Y"), "0987");
}

}  // namespace
}  // namespace vq::base
