/*
 * Exercises the file layer under the settings code: reading text with its encoding, replacing a
 * file's content, and copying a file with its times. Much of it concerns failures, namely what the
 * message says, whether it names the file, and that the old content survives. Tests work in a
 * folder the fixture creates empty and removes, and go through its write and bytes_of helpers,
 * which open files in binary so that no line ending is changed.
 */
#include "gamesettings/settings_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "core/file_times.h"

namespace vq::gamesettings {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

constexpr std::uint64_t kTicksPerHour = 36'000'000'000;

// The folder name includes the test's name, so tests running side by side do not share files.
class SettingsFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("vq_settings_files_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    std::error_code ignored;
    // Windows does not delete a read-only file, so the right to write comes back before the folder
    // is removed. Tests without an a.txt make this call fail, which the error_code swallows.
    fs::permissions(folder_ / "a.txt", fs::perms::owner_all, ignored);
    fs::remove_all(folder_, ignored);
  }
  fs::path write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
    return folder_ / name;
  }
  static std::string bytes_of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  fs::path folder_;
};

TEST_F(SettingsFilesTest, ReadsAFileInItsEncoding) {
  const base::Result<SettingsText> read = read_text_with_encoding(write("a.txt",
                                                                        "\xFF\xFE"
                                                                        "A\0"s));
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read->text, "A");
  EXPECT_EQ(read->encoding, SettingsFileEncoding::kUtf16LeMark);
  // After the mark a single byte is left, half a UTF-16 unit. Its position is 0 because the mark
  // is not counted.
  EXPECT_EQ(read_text_with_encoding(write("b.txt",
                                          "\xFF\xFE"
                                          "A"s))
                .error(),
            "'utf-16' codec can't decode byte 0x41 in position 0: truncated data");
}

// A file that cannot be read or written says why in the system's own words, as the player's Windows
// prints them, and not in the C library's English. The reader leaves naming the file to its callers.
TEST_F(SettingsFilesTest, AFailureGivesTheSystemsReason) {
  // Code 2 is Windows' file not found. Opening a folder as if it were a file gives 5, access
  // denied.
  for (const auto& [file, code] :
       {std::pair{folder_ / "missing.txt", " (os error 2)"}, {folder_, " (os error 5)"}}) {
    const base::Result<SettingsText> read = read_text_with_encoding(file);
    ASSERT_FALSE(read.ok());
    // Just the code at the end is compared: the words before it depend on the language of Windows.
    EXPECT_TRUE(read.error().ends_with(code)) << read.error();
    EXPECT_EQ(read.error().find(folder_.filename().string()), std::string::npos) << read.error();
  }
  const base::Status written = replace_file_content(folder_, "A = 2\n");
  ASSERT_FALSE(written.ok());
  // Unlike the reader, replace_file_content puts the path in front of the reason.
  EXPECT_TRUE(written.error().starts_with(folder_.string() + ": ")) << written.error();
  EXPECT_TRUE(written.error().ends_with(" (os error 5)")) << written.error();
}

TEST_F(SettingsFilesTest, AReadOnlyFileIsNotReplaced) {
  const fs::path file = write("a.txt", "A = 1\n");
  // First a writable file is replaced, so the refusal below can be put down to the read-only
  // state.
  ASSERT_TRUE(replace_file_content(write("b.txt", "x"), "B = 2\n").ok());
  EXPECT_EQ(bytes_of(folder_ / "b.txt"), "B = 2\n");
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // Opening for append tests the right to write without truncating the file. Where it succeeds,
  // the account ignores the read-only state and the rest of the test would prove nothing.
  if (std::ofstream(file, std::ios::app)) GTEST_SKIP() << "this account writes read-only files";
  const base::Status written = replace_file_content(file, "A = 2\n");
  EXPECT_FALSE(written.ok());
  EXPECT_NE(written.error().find("a.txt"), std::string::npos) << written.error();
  // The refused call must leave the old content whole, neither emptied nor partly written.
  EXPECT_EQ(bytes_of(file), "A = 1\n");
}

// The copy takes the source's last-access and last-write times, each its own, even though making it
// reads the source.
TEST_F(SettingsFilesTest, ACopyReplacesTheDestinationAndCarriesBothTimes) {
  const fs::path source = write("a.txt", "new \xFF bytes");
  // The old content is 22 bytes and the new 11, so a copy that wrote over it without truncating
  // would leave a visible tail.
  const fs::path destination = write("b.txt", "old and longer content");
  const base::Result<core::FileTimes> now = core::read_file_times(source);
  ASSERT_TRUE(now.ok()) << now.error();
  // Times many hours back cannot be mistaken for ones the system sets during the copy, and 50
  // against 70 hours keeps the two apart.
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

  // The error names the missing source, and the destination keeps what the first copy gave it.
  const base::Status missing = copy_keeping_times(folder_ / "missing.txt", destination);
  EXPECT_FALSE(missing.ok());
  EXPECT_NE(missing.error().find("missing.txt"), std::string::npos) << missing.error();
  EXPECT_EQ(bytes_of(destination), "new \xFF bytes");
}

}  // namespace
}  // namespace vq::gamesettings
