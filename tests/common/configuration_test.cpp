/*
 * Checks how build_configuration combines the built-in defaults with the parsed contents of a
 * configuration file. Defaults come first in a fixed order, and the entries of the file are then
 * laid over them one top-level key at a time. Passing std::nullopt stands for having no file and
 * gives the same result as default_configuration, which later tests use as their reference.
 * Results are compared by key order as well as by value, so moving a key in the table shows up
 * here.
 */
#include "common/configuration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vq::common {
namespace {

// Json must keep insertion order for this to be of use: the keys come back as stored, not sorted.
std::vector<std::string> keys_of(const base::Json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

// Order counts here: a new default has to be entered at the same position as in the built-in
// table, or DefaultsInTableOrder fails.
const std::vector<std::string> kDefaultKeys{"platform",
                                            "battlenet_code",
                                            "battlenet_exe",
                                            "steam_appid",
                                            "custom_command",
                                            "game_dir",
                                            "game_process_names",
                                            "games",
                                            "ping_target",
                                            "lhm_url",
                                            "auto_start_lhm",
                                            "port",
                                            "game_config_file",
                                            "record_hotkey",
                                            "record_hotkey_seconds",
                                            "record_beep",
                                            "alert_beep",
                                            "alert_beep_cooldown",
                                            "server_watch",
                                            "server_geoip",
                                            "bios_check_online",
                                            "cpu_game_per_core",
                                            "captures_max_mb",
                                            "low_priority",
                                            "tray"};

TEST(Configuration, DefaultsInTableOrder) {
  const base::Json config = build_configuration(std::nullopt);
  EXPECT_EQ(keys_of(config), kDefaultKeys);
  EXPECT_EQ(config, default_configuration());
  EXPECT_EQ(config["platform"], "auto");
  EXPECT_EQ(config["battlenet_code"], "Auks");
  // Json compares signed and unsigned numbers by value, so the next line alone would not notice a
  // change of the stored number type.
  EXPECT_TRUE(config["steam_appid"].is_number_unsigned());
  EXPECT_EQ(config["steam_appid"], 1938090);
  EXPECT_EQ(config["port"], 8765);
  EXPECT_EQ(config["lhm_url"], "http://127.0.0.1:8085/data.json");
  EXPECT_EQ(config["record_hotkey"], "Ctrl+0");
  EXPECT_EQ(config["record_hotkey_seconds"], 30);
  EXPECT_EQ(config["alert_beep"], false);
  EXPECT_EQ(config["alert_beep_cooldown"], 4);
  EXPECT_EQ(config["captures_max_mb"], 300);
  EXPECT_EQ(config["game_process_names"], base::Json::array({"cod25-cod.exe", "cod.exe"}));
}

TEST(Configuration, DefaultGames) {
  const base::Json games = default_configuration()["games"];
  ASSERT_EQ(games.size(), 2u);
  EXPECT_EQ(keys_of(games[0]), (std::vector<std::string>{"name", "exe", "cfg", "main"}));
  EXPECT_EQ(games[0]["name"], "Black Ops 7");
  EXPECT_EQ(games[0]["exe"], "cod25-cod.exe");
  EXPECT_EQ(games[0]["cfg"], "cod25");
  EXPECT_EQ(games[0]["main"], true);
  EXPECT_EQ(keys_of(games[1]), (std::vector<std::string>{"name", "exe", "cfg"}));
  EXPECT_EQ(games[1]["name"], "Modern Warfare 4");
  EXPECT_EQ(games[1]["exe"], "cod.exe");
  EXPECT_EQ(games[1]["cfg"], "cod26");
}

TEST(Configuration, FileEntriesReplaceInPlaceOrAreAppended) {
  base::Json file = base::Json::object();
  file["_note"] = "a comment";
  file["port"] = 9000;
  file["extra"] = "x";
  const base::Json config = build_configuration(file);
  std::vector<std::string> expected = kDefaultKeys;
  // port keeps its default slot, while extra goes to the end: 25 default keys plus one gives 26,
  // and _note adds none.
  expected.push_back("extra");
  EXPECT_EQ(keys_of(config), expected);
  EXPECT_EQ(config["port"], 9000);
  EXPECT_FALSE(config.contains("_note"));
}

TEST(Configuration, UnderscoreAloneIsSkippedTheEmptyKeyIsAdded) {
  base::Json file = base::Json::object();
  file["_"] = 1;
  // An empty key has no first character, so the test for a leading underscore must cope with it.
  file[""] = 2;
  const base::Json config = build_configuration(file);
  EXPECT_FALSE(config.contains("_"));
  ASSERT_TRUE(config.contains(""));
  EXPECT_EQ(config[""], 2);
  EXPECT_EQ(keys_of(config).back(), "");
}

TEST(Configuration, AFileThatIsNotAnObjectIsIgnored) {
  EXPECT_EQ(build_configuration(base::Json::array({1, 2})), default_configuration());
  EXPECT_EQ(build_configuration(base::Json(5)), default_configuration());
  EXPECT_EQ(build_configuration(base::Json("text")), default_configuration());
}

TEST(Configuration, TheMergeIsShallowAndTypesAreKept) {
  base::Json file = base::Json::object();
  // Replacing is whole at the top level: the empty list stands instead of the two default games,
  // and nothing of theirs is mixed in.
  file["games"] = base::Json::array();
  // Text stays text; no conversion to the number 9000 takes place, so readers of port must check
  // its type.
  file["port"] = "9000";
  const base::Json config = build_configuration(file);
  EXPECT_EQ(config["games"], base::Json::array());
  EXPECT_EQ(config["port"], "9000");
  EXPECT_EQ(keys_of(config), kDefaultKeys);
}

}  // namespace
}  // namespace vq::common
