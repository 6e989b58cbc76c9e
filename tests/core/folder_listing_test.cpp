/*
 * Checks the listing of a folder through a cursor and the change of Unix times into local ones.
 * FolderTest works in one fixed folder under the temp directory, cleared before and after each
 * test, so two runs at the same time would delete each other's files. The time tests compare with
 * plain calendar arithmetic, so they hold in whatever zone the machine has.
 */
#include "core/folder_listing.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <fstream>

#include "base/file_path.h"
#include "core/local_time.h"

namespace vq::core {
namespace {

class FolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / "vq_folder_test";
    remove();
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { remove(); }

  // Attributes are reset first because Windows refuses to delete a read-only file. Errors are
  // ignored, so a folder that does not exist yet is fine.
  void remove() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_, ignored)) {
      SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    std::filesystem::remove_all(folder_, ignored);
  }

  void write(const std::filesystem::path& file, std::size_t size) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << std::string(size, 'x');
  }

  std::filesystem::path folder_;
};

TEST_F(FolderTest, ListsTheNamesWithoutDots) {
  write(folder_ / "b.txt", 1);
  write(folder_ / base::path_from_utf8("Año €.json"), 1);
  std::filesystem::create_directories(folder_ / "sub");
  FolderCursor cursor(folder_);
  std::vector<std::string> names;
  while (auto name = next_folder_entry(cursor)) names.push_back(*name);
  // Once the listing has ended, asking again still gives nothing. The names are sorted below
  // because the system promises no order.
  EXPECT_FALSE(next_folder_entry(cursor));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Año €.json", "b.txt", "sub"}));
}

TEST_F(FolderTest, AMissingFolderListsNothing) {
  FolderCursor cursor(folder_ / "missing");
  EXPECT_FALSE(cursor.next());
  EXPECT_FALSE(cursor.next());
}

TEST(LocalTime, FollowsTheSystemZoneAndFormatsItsFields) {
  // The test PC may be in any zone; the local time differs from UTC by whole quarter hours at most a day.
  const double now = 1767225600;  // 2026-01-01 00:00:00 UTC
  const base::LocalDateTime local = unix_to_local_time(now);
  // Reads the local clock as if it were UTC, so the difference from `now` is the zone's offset: at
  // UTC-3 the clock shows 21:00 of the day before, and the offset is -10800, twelve quarter hours
  // back.
  const std::int64_t local_secs = base::days_from_civil(local.year, local.month, local.day) * 86400 +
                                  local.hour * 3600 + local.minute * 60 + local.second;
  const std::int64_t offset = local_secs - static_cast<std::int64_t>(now);
  EXPECT_LE(std::abs(offset), 14 * 3600);
  EXPECT_EQ(offset % 900, 0);
  // The fraction is dropped, not rounded: 59.9 seconds still print as 59.
  EXPECT_EQ(format_local_time(now + 59.9, "%S"), format_local_time(now + 59, "%S"));
  // A time before 1970 is formatted as time 0.
  EXPECT_EQ(format_local_time(-5, "%Y-%m-%d %H:%M:%S"), format_local_time(0, "%Y-%m-%d %H:%M:%S"));
  // Specifiers the formatter does not know, even "%%", are copied as written.
  EXPECT_EQ(format_local_time(now, "%y %%"), "%y %%");
}

TEST(LocalTime, FallsBackToUtcWhenWindowsCannotConvert) {
  // FILETIMEs of 2^63 and more cannot be converted by the system.
  const double huge = 1e300;
  EXPECT_EQ(unix_to_local_time(huge), base::utc_from_unix(huge));
}

}  // namespace
}  // namespace vq::core
