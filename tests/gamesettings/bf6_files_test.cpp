/*
 * Checks the search for profile files below a folder and the order in which the found paths are
 * tried. The fixture builds real files under one test folder, since both functions under test look
 * at the disk.
 */
#include "gamesettings/bf6_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "base/file_path.h"
#include "core/file_times.h"
#include "test_folder.h"

namespace vq::gamesettings {
namespace {

namespace fs = std::filesystem;

class Bf6FilesTest : public ::testing::Test {
 protected:
  void SetUp() override { root_ = test::fresh_test_folder("vq_bf6_files"); }
  void TearDown() override { fs::remove_all(root_); }
  // Creates the parent folders too and returns the full path, so that a test can go on to change
  // the file's times.
  fs::path touch(const fs::path& relative) {
    const fs::path path = root_ / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "GstRender.ShadowQuality 2\n";
    return path;
  }
  fs::path root_;
};

TEST_F(Bf6FilesTest, ProfilesAreFoundTwoFolderLevelsDownIgnoringCase) {
  touch("settings/PROFSAVE_profile");
  touch("settings/steam/profsave_PROFILE");
  // Folder b lies two levels below "settings", so this one is found; the next, in c, is three
  // levels down and is not.
  touch("settings/a/b/PROFSAVE_profile");
  touch("settings/a/b/c/PROFSAVE_profile");
  touch("settings/other.txt");
  std::vector<std::string> found;
  collect_profsave_files(root_ / "settings", 2, found);
  // Sorting makes the check independent of the order of the walk. Capital "P" sorts before "a" and
  // "s".
  std::sort(found.begin(), found.end());
  const std::vector<std::string> expected{
      base::path_to_utf8(root_ / "settings" / "PROFSAVE_profile"),
      base::path_to_utf8(root_ / "settings" / "a" / "b" / "PROFSAVE_profile"),
      base::path_to_utf8(root_ / "settings" / "steam" / "profsave_PROFILE")};
  EXPECT_EQ(found, expected);
}

TEST_F(Bf6FilesTest, TheProfileWrittenLastComesFirst) {
  const fs::path older = touch("steam/PROFSAVE_profile");
  const fs::path newer = touch("onedrive/PROFSAVE_profile");
  // The two files are written moments apart, so an hour is taken off one to make the order
  // certain.
  fs::last_write_time(older, fs::last_write_time(newer) - std::chrono::hours(1));
  // The path that does not exist must go last, and the one given twice must come out once.
  std::vector<std::string> paths{base::path_to_utf8(older), base::path_to_utf8(root_ / "gone"),
                                 base::path_to_utf8(newer), base::path_to_utf8(newer)};
  sort_newest_first(paths);
  EXPECT_EQ(paths, (std::vector<std::string>{base::path_to_utf8(newer), base::path_to_utf8(older),
                                             base::path_to_utf8(root_ / "gone")}));

  // Within one second too.
  const std::uint64_t second = 116444736000000000ull + 1767225600ull * 10000000;
  ASSERT_TRUE(core::set_file_times(older, {second + 1000000, second + 1000000}).ok());
  ASSERT_TRUE(core::set_file_times(newer, {second + 9000000, second + 9000000}).ok());
  paths = {base::path_to_utf8(older), base::path_to_utf8(newer)};
  sort_newest_first(paths);
  EXPECT_EQ(paths, (std::vector<std::string>{base::path_to_utf8(newer), base::path_to_utf8(older)}));
}

}  // namespace
}  // namespace vq::gamesettings
