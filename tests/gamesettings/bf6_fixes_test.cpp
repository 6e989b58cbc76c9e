/*
 * Checks that a settings file is backed up before it is overwritten, that backups never replace
 * each other, and that ids of other kinds change nothing. The fixture gives each test a fresh
 * "user.cfg", and the tests compare raw bytes on disk.
 */
#include "gamesettings/bf6_fixes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace vq::gamesettings {
namespace {

namespace fs = std::filesystem;

// Binary mode matters: on Windows, text mode would turn "\r\n" into "\n" and hide a changed line
// ending.
std::string bytes_of(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class Bf6FixesTest : public ::testing::Test {
 protected:
  // Clears what an interrupted run may have left. The 0xFF byte is not valid UTF-8, so the backup
  // matches only if it is a copy of the bytes, not of decoded text.
  void SetUp() override {
    root_ = fs::temp_directory_path() / "vq_bf6_fixes";
    fs::remove_all(root_);
    fs::create_directories(root_ / "game");
    file_ = root_ / "game" / "user.cfg";
    std::ofstream(file_, std::ios::binary) << "Thread.ProcessorCount 6\r\n\xff\r\n";
  }
  // The read-only test leaves the file read-only, which can stop Windows from deleting it, so
  // write permission comes back first.
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(file_, fs::perms::owner_write, fs::perm_options::add, ignored);
    fs::remove_all(root_);
  }
  fs::path root_;
  fs::path file_;
};

TEST_F(Bf6FixesTest, BackupsKeepTheOriginalAndTakeTheFirstFreeName) {
  const std::string original = bytes_of(file_);
  const auto first =
      backup_and_write_bf6_file(file_, "a\r\n", SettingsFileEncoding::kUtf8, root_ / "respaldos");
  const auto second =
      backup_and_write_bf6_file(file_, "b\r\n", SettingsFileEncoding::kUtf8, root_ / "respaldos");
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);
  EXPECT_EQ(bytes_of(first->backup), original);
  // The second backup holds what the first call wrote, not the original.
  EXPECT_EQ(bytes_of(second->backup), "a\r\n");
  EXPECT_EQ(bytes_of(file_), "b\r\n");
  const std::string name = fs::path(first->backup).filename().string();
  EXPECT_EQ(name.rfind("bf6_user.cfg.", 0), 0u);
  // The time in the name varies, so its length is compared with that of a sample. The first backup
  // is used because the second may carry a suffix such as "-1".
  EXPECT_EQ(name.size(), std::string("bf6_user.cfg.20261213-152010.bak").size());

  const fs::path folder = root_ / "names";
  fs::create_directories(folder);
  std::ofstream(folder / "bf6_user.cfg.X.bak") << "";
  std::ofstream(folder / "bf6_user.cfg.X-1.bak") << "";
  // "X" and "X-1" are taken, so the next free name is "X-2".
  EXPECT_EQ(free_bf6_backup_name(folder, "user.cfg", "X").filename(), "bf6_user.cfg.X-2.bak");
}

TEST_F(Bf6FixesTest, AReadOnlyFileIsWrittenAndStaysReadOnly) {
  fs::permissions(file_, fs::perms::owner_write, fs::perm_options::remove);
  const auto written =
      backup_and_write_bf6_file(file_, "new\n", SettingsFileEncoding::kUtf8, root_ / "respaldos");
  ASSERT_TRUE(written) << written.error();
  EXPECT_EQ(bytes_of(file_), "new\n");
  EXPECT_EQ(fs::status(file_).permissions() & fs::perms::owner_write, fs::perms::none);
}

TEST_F(Bf6FixesTest, NoBf6IdsLooksForNoFile) {
  // The second id has its prefix in capitals, and that does not count as "bf6:".
  const std::vector<std::string> ids{"qos_dscp", "BF6:GstRender.VSyncMode"};
  const Bf6FixOutcome outcome = apply_bf6_fixes(ids);
  EXPECT_FALSE(outcome.error);
  EXPECT_EQ(outcome.changed, 0u);
  EXPECT_TRUE(outcome.backups.empty());
}

}  // namespace
}  // namespace vq::gamesettings
