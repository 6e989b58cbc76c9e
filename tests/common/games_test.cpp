/*
 * Checks how a game executable is recognised and described from the configuration. games_table
 * takes the configured games, corrects old names and missing families, and adds the other built-in
 * games that are not yet listed. is_served_game_exe and game_info_for_exe answer for a single
 * executable, falling back on the shape of its name when no row matches. The cod_ functions take
 * no configuration. The last test ties the lookups to the table, so a change to one has to be
 * matched in the others.
 */
#include "common/games.h"

#include <gtest/gtest.h>

#include <string>

#include "common/configuration.h"

namespace vq::common {
namespace {

base::Json config_with_games(base::Json games) {
  base::Json config = default_configuration();
  config["games"] = std::move(games);
  return config;
}

base::Json entry(std::string_view name, std::string_view exe) {
  base::Json game = base::Json::object();
  game["name"] = name;
  game["exe"] = exe;
  return game;
}

TEST(GamesTable, BuiltInConfiguration) {
  const base::Json table = games_table(default_configuration());
  // Two configured games plus 15 other built-in ones; the added rows start at index 2 and end at
  // 16.
  ASSERT_EQ(table.size(), 17u);
  EXPECT_EQ(table[0]["name"], "Black Ops 7");
  EXPECT_EQ(table[1]["exe"], "cod.exe");
  EXPECT_EQ(table[2]["name"], "Battlefield 6");
  EXPECT_EQ(table[2]["cfg"], "");
  EXPECT_EQ(table[2]["cod"], false);
  EXPECT_EQ(table[16]["exe"], "deltaforceclient-win64-shipping.exe");
}

TEST(GamesTable, EmptyGamesGiveTheThreeBuiltInEntries) {
  const base::Json table = games_table(config_with_games(base::Json::array()));
  // With nothing configured, three built-in entries take the place of the list: 3 + 15 = 18. A
  // missing games key or one of the wrong type counts as nothing configured too.
  ASSERT_EQ(table.size(), 18u);
  EXPECT_EQ(table[0]["main"], true);
  EXPECT_EQ(table[2]["exe"], "cod26-cod.exe");
  EXPECT_EQ(table[2]["name"], "Modern Warfare 4");
  EXPECT_EQ(table[2]["cfg"], "cod26");
  EXPECT_FALSE(table[2].contains("main"));
  EXPECT_EQ(games_table(base::Json::object()).size(), 18u);
  EXPECT_EQ(games_table(config_with_games("x")).size(), 18u);
}

TEST(GamesTable, OlderNamesAreBroughtUpToDate) {
  const base::Json table = games_table(
      config_with_games(base::Json::array({entry("Vequara", "cod26-cod.exe"), entry("VQ", "cod25-cod.exe"),
                                           entry("vequara", "x.exe"), entry("Vequara", "cod.exe")})));
  EXPECT_EQ(table[0]["name"], "Modern Warfare 4");
  EXPECT_EQ(table[1]["name"], "Black Ops 7");
  EXPECT_EQ(table[2]["name"], "vequara");
  EXPECT_EQ(table[3]["name"], "Modern Warfare 4");
  base::Json no_exe = base::Json::object();
  no_exe["name"] = "VQ";
  EXPECT_EQ(games_table(config_with_games(base::Json::array({no_exe})))[0]["name"], "Black Ops 7");
}

TEST(GamesTable, CodExeGetsItsFamily) {
  base::Json odd = entry("Mine", "COD.EXE");
  // A cfg of the wrong type is filled in like a missing one, and the match on cod.exe ignores
  // case.
  odd["cfg"] = 5;
  const base::Json table = games_table(config_with_games(base::Json::array({entry("X", "COD.EXE"), odd})));
  EXPECT_EQ(table[0]["cfg"], "cod26");
  EXPECT_EQ(table[1]["cfg"], "cod26");
}

TEST(GamesTable, AConfiguredOtherGameIsNotAddedAgain) {
  const base::Json table = games_table(config_with_games(base::Json::array({entry("Mine", "BF6.exe")})));
  // One configured row plus 14 others: the comparison ignores case, so BF6.exe takes the place of
  // the built-in row and keeps its own name and spelling.
  EXPECT_EQ(table.size(), 15u);
  EXPECT_EQ(table[0]["name"], "Mine");
  EXPECT_EQ(table[0]["exe"], "BF6.exe");
  EXPECT_FALSE(table[0].contains("cod"));
  EXPECT_EQ(table[1]["exe"], "fortniteclient-win64-shipping.exe");
}

TEST(GamesTable, MistypedEntriesAreKept) {
  const base::Json table = games_table(config_with_games(base::Json::array({5, entry("Y", "y.exe")})));
  // The number 5 stays as a row of its own, 2 + 15 = 17, so code that walks the table cannot
  // assume that a row is an object.
  EXPECT_EQ(table[0], 5);
  EXPECT_EQ(table.size(), 17u);
}

TEST(ServedGame, ByNamesTableOrShape) {
  const base::Json config = default_configuration();
  // cod27-cod.exe has no row in the table; its shape alone lets it through, once the name is in
  // lower case.
  EXPECT_TRUE(is_served_game_exe("Cod27-Cod.exe", config));
  EXPECT_FALSE(is_served_game_exe("notepad.exe", config));
  EXPECT_TRUE(is_served_game_exe("COD25-COD.EXE", config));
  EXPECT_TRUE(is_served_game_exe("R5Apex.exe", config));
  base::Json named = config;
  named["game_process_names"] = base::Json::array({1, "MyGame.exe"});
  EXPECT_TRUE(is_served_game_exe("mygame.EXE", named));
}

TEST(ServedGame, Shape) {
  EXPECT_TRUE(looks_like_game_exe("cod.exe"));
  EXPECT_TRUE(looks_like_game_exe("cod25.exe"));
  EXPECT_TRUE(looks_like_game_exe("cod25-cod.exe"));
  EXPECT_TRUE(looks_like_game_exe("cod-cod.exe"));
  EXPECT_FALSE(looks_like_game_exe("codx.exe"));
  EXPECT_FALSE(looks_like_game_exe("cod25-mp.exe"));
  EXPECT_FALSE(looks_like_game_exe("cod.ex"));
  // The shape test does no case folding of its own, unlike is_served_game_exe, so a caller has to
  // pass a lower-case name.
  EXPECT_FALSE(looks_like_game_exe("COD.exe"));
}

TEST(CodTitles, Tags) {
  EXPECT_EQ(cod_tag_of_exe("cod25-cod.exe"), "cod25");
  EXPECT_EQ(cod_tag_of_exe("cod7-cod.exe"), "cod7");
  // A tag needs digits and the -cod ending, so some names with a valid shape have none.
  EXPECT_FALSE(cod_tag_of_exe("cod-cod.exe"));
  EXPECT_FALSE(cod_tag_of_exe("cod.exe"));
  EXPECT_FALSE(cod_tag_of_exe("cod25.exe"));
  EXPECT_FALSE(cod_tag_of_exe("cod2x-cod.exe"));
}

TEST(CodTitles, Titles) {
  EXPECT_EQ(cod_title_for_exe("cod.exe")->tag, "mw4");
  EXPECT_EQ(cod_title_for_exe("COD26-cod.exe")->title, "Modern Warfare 4");
  const auto bo7 = cod_title_for_exe("cod25-cod.exe");
  ASSERT_TRUE(bo7);
  EXPECT_EQ(bo7->tag, "bo7");
  EXPECT_EQ(bo7->title, "Black Ops 7");
  EXPECT_EQ(bo7->cfg, "cod25");
  EXPECT_FALSE(cod_title_for_exe("cod27-cod.exe"));
  EXPECT_FALSE(cod_title_for_exe("cod25.exe"));
}

TEST(CodTitles, Maps) {
  ASSERT_EQ(cod_maps("bo7").size(), 5u);
  EXPECT_EQ(cod_maps("bo7")[2].name, "Haven's Hollow");
  EXPECT_EQ(cod_maps("bo7")[2].size, "chico");
  ASSERT_EQ(cod_maps("mw4").size(), 5u);
  EXPECT_EQ(cod_maps("mw4")[0].id, "hajin");
  EXPECT_EQ(cod_maps("mw4")[4].id, "vondel");
  // Maps are filed under the title's tag, bo7, and not under its cfg family, cod25.
  EXPECT_TRUE(cod_maps("cod25").empty());
}

TEST(GameInfo, FromTheTable) {
  const base::Json config = default_configuration();
  const base::Json fortnite = game_info_for_exe("FortniteClient-Win64-Shipping.exe", config);
  EXPECT_EQ(fortnite["title"], "Fortnite");
  EXPECT_EQ(fortnite["exe"], "fortniteclient-win64-shipping.exe");
  EXPECT_EQ(fortnite["cfg"], "");
  EXPECT_EQ(fortnite["main"], false);
  EXPECT_EQ(fortnite["cod"], false);
  const base::Json main = game_info_for_exe("cod25-cod.exe", config);
  EXPECT_EQ(main["title"], "Black Ops 7");
  EXPECT_EQ(main["cfg"], "cod25");
  EXPECT_EQ(main["main"], true);
  // The default entry has no cod key; a missing one counts as true.
  EXPECT_EQ(main["cod"], true);
  std::vector<std::string> keys;
  for (const auto& [key, value] : main.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"title", "exe", "cfg", "main", "cod"}));
}

TEST(GameInfo, WithoutAnEntry) {
  const base::Json config = default_configuration();
  const base::Json cod27 = game_info_for_exe("cod27-cod.exe", config);
  EXPECT_EQ(cod27["title"], "Call of Duty (cod27)");
  EXPECT_EQ(cod27["exe"], "cod27-cod.exe");
  EXPECT_EQ(cod27["cfg"], "cod27");
  EXPECT_EQ(cod27["main"], false);
  EXPECT_EQ(cod27["cod"], true);
  const base::Json other = game_info_for_exe("Fortnite.exe", config);
  EXPECT_EQ(other["title"], "Call of Duty");
  EXPECT_EQ(other["exe"], "Fortnite.exe");
  EXPECT_EQ(other["cfg"], "");
  EXPECT_EQ(other["cod"], true);
}

TEST(GameInfo, MistypedEntryFields) {
  base::Json odd = base::Json::object();
  odd["exe"] = "odd.exe";
  odd["cfg"] = "";
  // The two flags fail in opposite directions: main needs a real true, so 1 gives false; cod needs
  // a real false to be switched off, so "no" still gives true.
  odd["main"] = 1;
  odd["cod"] = "no";
  const base::Json info = game_info_for_exe("ODD.exe", config_with_games(base::Json::array({odd})));
  EXPECT_TRUE(info["title"].is_null());
  EXPECT_EQ(info["exe"], "odd.exe");
  EXPECT_EQ(info["cfg"], "");
  EXPECT_EQ(info["main"], false);
  EXPECT_EQ(info["cod"], true);
}

TEST(GameInfo, AgreesWithTheTable) {
  base::Json old = entry("Vequara", "COD.exe");
  const base::Json config = config_with_games(base::Json::array({old, entry("Mine", "cs2.exe")}));
  const base::Json info = game_info_for_exe("cod.exe", config);
  EXPECT_EQ(info["title"], "Modern Warfare 4");
  // exe keeps the spelling of the configured entry, while title and cfg show the same corrections
  // as the table.
  EXPECT_EQ(info["exe"], "COD.exe");
  EXPECT_EQ(info["cfg"], "cod26");
  EXPECT_EQ(game_info_for_exe("CS2.exe", config)["title"], "Mine");
  // Each row is looked up by its own exe and must give back its own name, so two rows sharing an
  // executable under different names would fail here.
  for (const base::Json& game : games_table(config)) {
    const std::string exe = game["exe"].get<std::string>();
    EXPECT_EQ(game_info_for_exe(exe, config)["title"], game["name"]) << exe;
    EXPECT_TRUE(is_served_game_exe(exe, config)) << exe;
  }
}

}  // namespace
}  // namespace vq::common
