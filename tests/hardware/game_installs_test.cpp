/*
 * Exercises the install search without touching a disk: a tree held in memory answers the folder,
 * listing, version and date questions through the callbacks of InstallFileSystem. The tests follow
 * the search step by step, from choosing the folders and reading the drive to finding executables
 * and adding up sizes. The last one runs the whole chain and checks the finished install objects.
 */
#include "hardware/game_installs.h"

#include <gtest/gtest.h>

#include <map>

#include "base/json.h"

namespace vq::hardware {
namespace {

using base::Json;

// A file tree held in memory: folder path → its entries. Files named *.exe with a version in
// `versions` have one.
struct FakeTree {
  // A key means the folder exists, even with no entries. Listing a path without a key gives
  // nullopt, which is different from an empty folder.
  std::map<std::string, std::vector<ListedEntry>> folders;
  std::map<std::string, std::string> versions;

  // The last value is the modification time in seconds: 86400 is one day after the epoch, which
  // date_text turns into 1970-01-02.
  void file(const std::string& folder, const std::string& name, std::uint64_t size = 1) {
    folders[folder].push_back({name, false, false, size, 86400});
  }
  void dir(const std::string& folder, const std::string& name) {
    folders[folder].push_back({name, true, false, 0, 0});
    // Indexing creates the folder's own key, without which the parent would name a folder that
    // cannot be listed.
    folders[folder + "\\" + name];
  }
  // The callbacks hold a pointer to this tree, so it must outlive them; files added later are seen
  // too.
  InstallFileSystem fs() const {
    InstallFileSystem out;
    out.is_folder = [this](const std::string& path) { return folders.count(path) > 0; };
    out.list = [this](const std::string& folder) -> std::optional<std::vector<ListedEntry>> {
      const auto found = folders.find(folder);
      if (found == folders.end()) return std::nullopt;
      return found->second;
    };
    out.version = [this](const std::string& file) -> std::optional<std::string> {
      const auto found = versions.find(file);
      if (found == versions.end()) return std::nullopt;
      return found->second;
    };
    out.date_text = [](double secs) { return secs == 86400 ? std::string("1970-01-02") : std::string("?"); };
    return out;
  }
};

TEST(GameInstalls, EachFolderIsListedOnceWhateverItsCaseAndTheConfiguredOneLast) {
  FakeTree tree;
  tree.folders["C:\\Games\\COD"];
  tree.folders["D:\\Mine"];
  const Json cod = Json::array({
      {{"name", "Call of Duty"}, {"path", "C:\\Games\\COD"}, {"steam", true}},
      {{"name", "Call of Duty HQ"}, {"path", "c:\\games\\cod"}, {"steam", false}},
      {{"name", "Gone"}, {"path", "E:\\Missing"}, {"steam", false}},
      {{"name", "No path"}, {"path", ""}},
  });
  // Four entries and the configured path leave one folder: the missing and the empty path drop
  // out, and the name and launcher come from the first entry.
  auto folders = install_folders(cod, "C:\\GAMES\\cod", tree.fs().is_folder);
  ASSERT_EQ(folders.size(), 1u);
  EXPECT_EQ(folders[0].name, "Call of Duty");
  EXPECT_EQ(folders[0].launcher, "Steam");

  folders = install_folders(cod, "D:\\Mine", tree.fs().is_folder);
  ASSERT_EQ(folders.size(), 2u);
  // A folder known just from the configuration gets the default name and a dash for its launcher.
  EXPECT_EQ(folders[1].name, "Call of Duty");
  EXPECT_EQ(folders[1].launcher, "—");
  EXPECT_EQ(install_folders(nullptr, "E:\\Missing", tree.fs().is_folder).size(), 0u);
  // A single entry that is not a list counts as one element.
  EXPECT_EQ(install_folders(cod[0], nullptr, tree.fs().is_folder).size(), 1u);
}

TEST(GameInstalls, DriveIsTheOneCharacterBeforeTheFirstColon) {
  EXPECT_EQ(drive_of("D:\\Games"), "D");
  EXPECT_EQ(drive_of("d:\\Games"), "d");
  EXPECT_EQ(drive_of("\\\\server\\share\\cod"), "");
  EXPECT_EQ(drive_of("games\\cod"), "");
  // Two characters stand before the colon, so this is not a drive. The case of a real drive letter
  // is kept as given.
  EXPECT_EQ(drive_of("ab:\\x"), "");
}

TEST(GameInstalls, ExecutablesUpToThreeLevelsDownWithTitlesVersionsAndDates) {
  FakeTree tree;
  const std::string root = "C:\\COD";
  tree.folders[root];
  tree.file(root, "cod.exe");
  tree.file(root, "readme.txt");
  tree.dir(root, "a");
  tree.dir(root + "\\a", "b");
  tree.dir(root + "\\a\\b", "c");
  tree.file(root + "\\a\\b\\c", "cod24.exe");
  tree.dir(root + "\\a\\b\\c", "d");
  // Folder c is the third level below the root and is still searched; d is the fourth, so
  // cod23.exe must not appear in the result.
  tree.file(root + "\\a\\b\\c\\d", "cod23.exe");
  tree.dir(root, "z");
  tree.file(root + "\\z", "COD25-COD.EXE");
  // Each 32-bit half holds two numbers of 16 bits, high one first: 0x00090002 gives 9.2 and
  // 0x00030004 gives 3.4.
  tree.versions[root + "\\cod.exe"] = version_text(0x00090002, 0x00030004);

  const Json exes = find_executables(root, known_executables(Json::object()), tree.fs());
  ASSERT_EQ(exes.size(), 3u);
  EXPECT_EQ(exes[0], Json({{"exe", "cod.exe"},
                           {"title", "Modern Warfare 4"},
                           {"path", "C:\\COD\\cod.exe"},
                           {"version", "9.2.3.4"},
                           {"mtime", "1970-01-02"}}));
  // The last-sorted subfolder is searched first.
  EXPECT_EQ(exes[1]["exe"], "COD25-COD.EXE");
  // The title is found whatever the case of the file name, while the name itself is reported as it
  // is on disk.
  EXPECT_EQ(exes[1]["title"], "Black Ops 7");
  EXPECT_EQ(exes[2]["exe"], "cod24.exe");
  EXPECT_EQ(exes[2]["title"], "Call of Duty");
  EXPECT_EQ(exes[2]["version"], nullptr);
}

TEST(GameInstalls, SizeCountsTheFirstFourHundredThousandFiles) {
  FakeTree tree;
  const std::string root = "C:\\Big";
  tree.folders[root].reserve(500'000);
  // Starting at 1,000,000 gives every name seven digits. Of the 500,000 files of 2 bytes, 400,000
  // are counted, hence 800,000.
  for (int i = 0; i < 500'000; ++i) tree.file(root, "f" + std::to_string(1'000'000 + i), 2);
  EXPECT_EQ(install_size(root, tree.fs()), 800'000u);
}

TEST(GameInstalls, InstallObjectsCarryTheirFoldersFacts) {
  FakeTree tree;
  tree.folders["D:\\COD"];
  tree.file("D:\\COD", "cod.exe", 10);
  tree.dir("D:\\COD", "data");
  tree.file("D:\\COD\\data", "pak", 90);
  const Json launchers = {
      {"cod", Json::array({{{"name", "Call of Duty"}, {"path", "D:\\COD"}, {"steam", false}}})}};
  const Json installs = game_installs_from(Json::object(), launchers, tree.fs());
  ASSERT_EQ(installs.size(), 1u);
  // The same name with steam set to false is taken as a Battle.net install. The size is 10 + 90
  // bytes, subfolder included.
  EXPECT_EQ(installs[0]["launcher"], "Battle.net");
  EXPECT_EQ(installs[0]["drive"], "D");
  EXPECT_EQ(installs[0]["size"], 100u);
  EXPECT_EQ(installs[0]["exes"].size(), 1u);
  EXPECT_EQ(game_installs_from(Json::object(), Json::object(), tree.fs()), Json::array());
}

}  // namespace
}  // namespace vq::hardware
