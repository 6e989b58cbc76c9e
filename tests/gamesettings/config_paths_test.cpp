/*
 * Checks the path rules used to find a game's settings file: joining and matching names, listing
 * folders to search, and choosing one file among those found. Paths are handled as plain Windows
 * strings and the folders are passed in as data, so the tests need none of them to exist.
 */
#include "gamesettings/config_paths.h"

#include <gtest/gtest.h>

namespace vq::gamesettings {
namespace {

using base::Json;

TEST(ConfigPaths, JoinsAndSplitsWindowsPaths) {
  // No separator is added after a slash, a backslash or a drive colon: "C:" and "a" give "C:a",
  // which Windows reads relative to the drive's current folder.
  const std::tuple<const char*, const char*, const char*> joins[] = {
      {"", "a", "a"},
      {"C:", "a", "C:a"},
      {"C:\\", "a", "C:\\a"},
      {"x/", "a", "x/a"},
      {"C:\\Games", "a", "C:\\Games\\a"},
      {"\\\\", "a", "\\\\a"},
  };
  for (const auto& [base, name, joined] : joins) EXPECT_EQ(path_join(base, name), joined);
  EXPECT_EQ(path_file_name("C:\\a\\s.1.txt0"), "s.1.txt0");
  EXPECT_EQ(path_file_name("a/b"), "b");
  EXPECT_EQ(path_file_name("C:name"), "name");
  EXPECT_EQ(path_file_name("name"), "name");
}

TEST(ConfigPaths, MatchesNamesAgainstStarPatterns) {
  // The star is the only wildcard and may stand for nothing, as in "s..txt"; a question mark
  // matches just itself. A name that starts with a dot needs a pattern that does too. "ab" fails
  // against "a*b*b" because one "b" cannot serve twice.
  const std::tuple<const char*, const char*, bool> cases[] = {
      {"options.3.cod22.txt0", "*.txt0", true},
      {"OPTIONS.TXT0", "*.txt0", true},
      {".old.txt0", "*.txt0", false},
      {".old.txt0", ".*.txt0", true},
      {"s.txt", "s.*.txt", false},
      {"s..txt", "s.*.txt", true},
      {"s.1.0.cod25.txt", "s.*.txt", true},
      {"a.txt", "a.txt", true},
      {"a?txt", "a?txt", true},
      {"abc", "a?c", false},
      {"abcbd", "a*b*d", true},
      {"ab", "a*b*b", false},
  };
  for (const auto& [name, pattern, matches] : cases) {
    EXPECT_EQ(glob_name_matches(name, pattern), matches) << name << " " << pattern;
  }
}

TEST(ConfigPaths, TellsSettingsFilesFromBackups) {
  EXPECT_TRUE(is_config_file_path("C:\\p\\s.1.0.cod25.txt"));
  // The "_bu" mark rules out a ".txt" file, but not a ".txt0" one, as the last check shows.
  EXPECT_FALSE(is_config_file_path("C:\\p\\s.1.0.cod25_bu.txt"));
  EXPECT_FALSE(is_config_file_path("C:\\p\\notes.TXT"));
  EXPECT_TRUE(is_config_file_path("C:\\p\\s.1.0.cod25_bu.txt0"));
}

TEST(ConfigPaths, ListsTheFoldersToSearchOnce) {
  ConfigSearchPlaces places;
  places.local_app_data = "C:\\U\\AppData\\Local";
  places.package_folders = {"Game_8wekyb"};
  places.documents = "C:\\U\\Documents";
  // The Documents folder of "C:\\U" is already listed through places.documents, so this owner adds
  // only "Documentos".
  places.document_owners = {"C:\\U\\OneDrive", "C:\\U"};
  places.user_profile = "C:\\U";
  // "Music" adds no folder to the list, while the OneDrive name adds two.
  places.user_profile_folders = {"OneDrive - Work", "Music"};
  // The second path equals the Documents one except for case, so it is dropped as a repeat.
  places.game_folders = {"D:\\Games\\players", "c:\\u\\documents\\call of duty\\players"};
  const std::vector<std::string> expected = {
      "C:\\U\\AppData\\Local\\Activision\\Call of Duty\\players",
      "C:\\U\\AppData\\Local\\Packages\\Game_8wekyb\\LocalCache\\Local\\Activision\\Call of Duty\\players",
      "C:\\U\\AppData\\Local\\Packages\\Game_8wekyb\\LocalCache\\Roaming\\Activision\\Call of Duty\\players",
      "C:\\U\\Documents\\Call of Duty\\players",
      "C:\\U\\OneDrive\\Documents\\Call of Duty\\players",
      "C:\\U\\OneDrive\\Documentos\\Call of Duty\\players",
      "C:\\U\\Documentos\\Call of Duty\\players",
      "C:\\U\\OneDrive - Work\\Documents\\Call of Duty\\players",
      "C:\\U\\OneDrive - Work\\Documentos\\Call of Duty\\players",
      "D:\\Games\\players",
  };
  EXPECT_EQ(config_folder_candidates(places), expected);
}

TEST(ConfigPaths, WalksUpFromTheGameExecutable) {
  EXPECT_TRUE(is_game_process_name("COD24-cod.exe"));
  EXPECT_TRUE(is_game_process_name("blackops6.exe"));
  EXPECT_FALSE(is_game_process_name("blackops5.exe"));
  EXPECT_FALSE(is_game_process_name("cod.exe.bak"));
  const std::vector<std::string> candidates =
      game_folder_candidates("C:\\Games\\Call of Duty\\_retail_\\cod.exe");
  // Four folders, from that of the executable up to the drive root, give three candidates each:
  // "players", "Players" and "main\\players". An executable in the root itself therefore gives
  // three.
  ASSERT_EQ(candidates.size(), 12u);
  EXPECT_EQ(candidates[0], "C:\\Games\\Call of Duty\\_retail_\\players");
  EXPECT_EQ(candidates[2], "C:\\Games\\Call of Duty\\_retail_\\main\\players");
  EXPECT_EQ(candidates[4], "C:\\Games\\Call of Duty\\Players");
  EXPECT_EQ(candidates[6], "C:\\Games\\players");
  EXPECT_EQ(candidates[11], "C:\\main\\players");
  EXPECT_EQ(game_folder_candidates("C:\\cod.exe").size(), 3u);
}

Json file(const char* path, double mtime) {
  return Json::object({{"path", path}, {"mtime", mtime}, {"size", 1}});
}

TEST(ConfigPaths, ChoosesTheFileToRead) {
  // The newest file, with time 9, is a "_bu" copy, so a choice by time alone would give the wrong
  // answer below.
  std::vector<Json> all = {file("C:\\p\\old.txt0", 1), file("C:\\p\\s.1.cod25.txt0", 3),
                           file("C:\\p\\s.1.cod24_bu.txt0", 9), file("C:\\p\\s.1.cod24.txt0", 2)};
  sort_newest_first(all);
  EXPECT_EQ(all[0]["path"], "C:\\p\\s.1.cod24_bu.txt0");
  const auto chosen = [&](ConfigPreference preference) {
    return choose_among_config_files(all, preference).path.value_or("none");
  };
  EXPECT_EQ(chosen({}), "C:\\p\\s.1.cod25.txt0");
  EXPECT_EQ(chosen({"COD24", {}, true}), "C:\\p\\s.1.cod24.txt0");
  // The strict flag also narrows the list to the one match; without it the list keeps all four
  // files.
  EXPECT_EQ(choose_among_config_files(all, {"cod24", {}, true}).files.size(), 1u);
  EXPECT_EQ(choose_among_config_files(all, {"cod24", {}, false}).files.size(), 4u);
  // A strict wish that no file meets gives no path, yet the list still holds all four files.
  EXPECT_EQ(chosen({"cod99", {}, true}), "none");
  EXPECT_EQ(choose_among_config_files(all, {"cod99", {}, true}).files.size(), 4u);
  // No file carries "cod99", and the newest "s." file that is no copy is taken even though its tag
  // is in the list. With an empty wish, as in the next check, the same list steers the choice from
  // cod25 to cod24.
  EXPECT_EQ(chosen({"cod99", {"cod25"}, false}), "C:\\p\\s.1.cod25.txt0");
  EXPECT_EQ(chosen({"", {"cod25"}, false}), "C:\\p\\s.1.cod24.txt0");
  // An empty string in the list excludes nothing.
  EXPECT_EQ(chosen({std::nullopt, {""}, false}), "C:\\p\\s.1.cod25.txt0");
  EXPECT_EQ(chosen({std::nullopt, {}, false}), "C:\\p\\s.1.cod25.txt0");
  EXPECT_FALSE(choose_among_config_files({}, {}).path);
  // Without "s." files the copies without "_bu" come first, else everything.
  EXPECT_EQ(choose_among_config_files({file("C:\\a_bu\\x.txt0", 2), file("C:\\b\\y.txt0", 1)}, {}).path,
            "C:\\b\\y.txt0");
  EXPECT_EQ(choose_among_config_files({file("C:\\a_bu\\x.txt0", 2)}, {}).path, "C:\\a_bu\\x.txt0");
}

TEST(ConfigPaths, NamesTheSiblingVariants) {
  EXPECT_EQ(config_sibling_candidates("C:\\p\\s.1.0.cod25.txt0"),
            (std::vector<std::string>{"C:\\p\\s.1.0.cod25.txt0", "C:\\p\\s.1.0.cod25.txt1"}));
  // The dot in the folder "p.d" is not taken for an extension. ".txt0" has no stem, so the endings
  // go after the whole name.
  EXPECT_EQ(config_sibling_candidates("C:\\p.d\\.txt0"),
            (std::vector<std::string>{"C:\\p.d\\.txt0.txt0", "C:\\p.d\\.txt0.txt1"}));
  EXPECT_EQ(config_sibling_candidates("C:\\p\\name"),
            (std::vector<std::string>{"C:\\p\\name.txt0", "C:\\p\\name.txt1"}));
}

}  // namespace
}  // namespace vq::gamesettings
