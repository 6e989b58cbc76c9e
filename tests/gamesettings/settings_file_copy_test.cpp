/*
 * Checks on real files that copy_keeping_times replaces the destination's bytes and gives it both
 * of the source's times, and that core::set_file_times refuses times Windows would skip. The
 * fixture gives each test an empty folder of its own and removes it afterwards.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "core/file_times.h"
#include "gamesettings/settings_files.h"

namespace vq::gamesettings {
namespace {

namespace fs = std::filesystem;

// File times count in steps of 100 ns: 3600 s times 10,000,000 steps.
constexpr std::uint64_t kTicksPerHour = 36'000'000'000;

class SettingsFileCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("vq_settings_copy_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The seed is 0 unless gtest shuffles, so a later run can get the same path and must clear
    // what an interrupted one left.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the teardown.
    fs::remove_all(folder_, ignored);
  }
  fs::path write(const std::string& name, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // the path is returned.
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
    return folder_ / name;
  }
  static std::string bytes_of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  fs::path folder_;
};

// The copy takes the source's last-access and last-write times, each its own, even though making it
// reads the source.
TEST_F(SettingsFileCopyTest, ACopyReplacesTheDestinationAndCarriesBothTimes) {
  const fs::path source = write("a.txt", "new \xFF bytes");
  const fs::path destination = write("b.txt", "old and longer content");
  const base::Result<core::FileTimes> now = core::read_file_times(source);
  ASSERT_TRUE(now.ok()) << now.error();
  // The two offsets differ so that swapped times, or one time used twice, would show.
  const core::FileTimes old{now->last_access - 50 * kTicksPerHour, now->last_write - 70 * kTicksPerHour};
  ASSERT_TRUE(core::set_file_times(source, old).ok());

  const base::Status copied = copy_keeping_times(source, destination);
  ASSERT_TRUE(copied.ok()) << copied.error();
  // Read before the content is: reading it is an access of its own.
  const base::Result<core::FileTimes> carried = core::read_file_times(destination);
  ASSERT_TRUE(carried.ok()) << carried.error();
  EXPECT_EQ(carried->last_access, old.last_access);
  EXPECT_EQ(carried->last_write, old.last_write);
  EXPECT_EQ(bytes_of(destination), "new \xFF bytes");

  // A missing source must fail before the destination is touched: its content stays that of the
  // first copy.
  const base::Status missing = copy_keeping_times(folder_ / "missing.txt", destination);
  EXPECT_FALSE(missing.ok());
  EXPECT_NE(missing.error().find("missing.txt"), std::string::npos) << missing.error();
  EXPECT_EQ(bytes_of(destination), "new \xFF bytes");
}

// Windows would leave a time of zero or all ones unchanged and call it done.
TEST_F(SettingsFileCopyTest, ATimeWindowsWouldLeaveUnsetIsRefused) {
  const fs::path file = write("a.txt", "x");
  const base::Result<core::FileTimes> before = core::read_file_times(file);
  ASSERT_TRUE(before.ok());
  // Each pair spoils one time and keeps the other valid, so both fields are tested separately.
  for (const core::FileTimes times :
       {core::FileTimes{0, before->last_write}, core::FileTimes{before->last_access, ~std::uint64_t{0}}}) {
    EXPECT_FALSE(core::set_file_times(file, times).ok());
  }
  EXPECT_EQ(core::read_file_times(file)->last_write, before->last_write);
  EXPECT_FALSE(core::read_file_times(folder_ / "missing.txt").ok());
}

}  // namespace
}  // namespace vq::gamesettings
