#include "core/file_times.h"

#include <gtest/gtest.h>

#include <fstream>

#include "test_folder.h"

namespace vq::core {
namespace {

// Windows would leave a time of zero or all ones unchanged and call it done.
TEST(FileTimes, ATimeWindowsWouldLeaveUnsetIsRefused) {
  const std::filesystem::path folder = test::fresh_test_folder("vq_file_times");
  const std::filesystem::path file = folder / "a.txt";
  std::ofstream(file, std::ios::binary) << "x";
  const base::Result<FileTimes> before = read_file_times(file);
  ASSERT_TRUE(before.ok()) << before.error();
  for (const FileTimes times :
       {FileTimes{0, before->last_write}, FileTimes{before->last_access, ~std::uint64_t{0}}}) {
    EXPECT_FALSE(set_file_times(file, times).ok());
  }
  EXPECT_EQ(read_file_times(file)->last_write, before->last_write);
  EXPECT_FALSE(read_file_times(folder / "missing.txt").ok());
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

// The game can write two settings files within one second: the time keeps its fraction so that
// the later one still reads as the newer.
TEST(FileTimes, TheLastWriteTimeKeepsItsFractionOfASecond) {
  constexpr std::uint64_t kUnixEpoch = 116444736000000000;
  EXPECT_EQ(unix_seconds_of_ticks(kUnixEpoch), 0.0);
  EXPECT_EQ(unix_seconds_of_ticks(kUnixEpoch + 15000000), 1.5);
  EXPECT_EQ(unix_seconds_of_ticks(kUnixEpoch - 5000000), -0.5);

  const std::filesystem::path folder = test::fresh_test_folder("vq_file_times_fraction");
  const std::filesystem::path file = folder / "a.txt";
  std::ofstream(file, std::ios::binary) << "x";
  const std::uint64_t written = kUnixEpoch + 1767225600ull * 10000000 + 1234567;
  ASSERT_TRUE(set_file_times(file, {written, written}).ok());
  EXPECT_EQ(last_write_ticks(file), written);
  EXPECT_NEAR(last_write_unix_seconds(file).value_or(0), 1767225600.1234567, 1e-6);
  EXPECT_EQ(last_write_unix_seconds(folder / "missing.txt"), std::nullopt);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

}  // namespace
}  // namespace vq::core
