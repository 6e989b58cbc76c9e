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

}  // namespace
}  // namespace vq::core
