/*
 * Runs the install search against the real registry and file system of the current user. The
 * fixture writes an uninstall entry and a small folder tree under the temporary directory, the
 * test reads both back through the two search functions, and the teardown removes them again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/file_path.h"
#include "base/json.h"
#include "core/registry.h"
#include "hardware/game_installs.h"

namespace vq::hardware {
namespace {

using base::Json;

constexpr std::string_view kEntry =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Steam App 1938090";

// An uninstall entry of the current user naming a folder with the game in it, removed afterwards.
class InstalledGame : public ::testing::Test {
 protected:
  // Leftovers are removed first because an interrupted run never reaches TearDown, and a stale
  // file would change the expected size. The registry writes return something false on success,
  // and a failed assertion here skips the test body.
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() / "vq-hardware-installs" / "Call of Duty";
    std::filesystem::remove_all(folder.parent_path());
    std::filesystem::create_directories(folder / "retail" / "a");
    std::ofstream(folder / "cod.exe") << std::string(1000, 'x');
    std::ofstream(folder / "retail" / "cod24.exe") << std::string(24, 'x');
    std::ofstream(folder / "retail" / "a" / "data.pak") << std::string(500, 'x');
    path = base::path_to_utf8(folder);
    ASSERT_FALSE(core::reg_write_value("HKCU", kEntry, "DisplayName", core::RegSz{"Call of Duty"}));
    ASSERT_FALSE(core::reg_write_value("HKCU", kEntry, "InstallLocation", core::RegSz{path}));
  }
  void TearDown() override {
    core::reg_delete_value("HKCU", kEntry, "DisplayName");
    core::reg_delete_value("HKCU", kEntry, "InstallLocation");
    std::filesystem::remove_all(folder.parent_path());
  }
  std::filesystem::path folder;
  std::string path;
};

TEST_F(InstalledGame, TheLauncherEntryGivesTheInstallWithItsExecutablesAndSize) {
  const Json found = find_game_installs();
  bool listed = false;
  // The machine may have other installs, so the entry is looked for by its path and not by
  // position or count.
  for (const Json& entry : found["cod"]) listed = listed || (entry["path"] == path && entry["steam"] == true);
  EXPECT_TRUE(listed);

  Json install;
  for (const Json& candidate : game_installs(Json::object())) {
    if (candidate["path"] == path) install = candidate;
  }
  // Without a match the value is still null, and this stops the test before it is indexed by key.
  ASSERT_TRUE(install.is_object());
  EXPECT_EQ(install["name"], "Call of Duty");
  EXPECT_EQ(install["launcher"], "Steam");
  EXPECT_EQ(install["drive"], path.substr(0, 1));
  // 1000 + 24 + 500 bytes: the data file two folders down counts as well as the executables.
  EXPECT_EQ(install["size"], 1524u);
  ASSERT_EQ(install["exes"].size(), 2u);
  EXPECT_EQ(install["exes"][0]["title"], "Modern Warfare 4");
  // The file holds nothing but the letter x, so there is no version resource to read and the
  // version is null.
  EXPECT_EQ(install["exes"][0]["version"], nullptr);
  EXPECT_EQ(install["exes"][1]["exe"], "cod24.exe");
  const std::string date = install["exes"][0]["mtime"].get<std::string>();
  // The day depends on when the test runs, so just the shape is checked: ten characters with a
  // dash after the year.
  EXPECT_EQ(date.size(), 10u);
  EXPECT_EQ(date[4], '-');
}

}  // namespace
}  // namespace vq::hardware
