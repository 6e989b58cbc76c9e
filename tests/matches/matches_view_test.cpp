/*
 * Checks the JSON that matches_view() builds for the page and the replies of matches_action(),
 * which changes the store and sends a fresh view back as state. Matches are stored newest first,
 * and the view picks one, finds a partner to compare it with and numbers the configurations. The
 * tests fill the document directly through the helpers of MatchesView, so no match has to be
 * played through the tracker. Preferences and overlay items come from the fixture's host. The
 * action tests also look at partidas.json, because a change has to reach the disk.
 */
#include "matches/matches_view.h"

#include <gtest/gtest.h>

#include "matches/match_actions.h"
#include "store_fixture.h"

namespace vq::matches {
namespace {

using base::Json;
using testing::stored_match;

class MatchesView : public testing::StoreTest {
 protected:
  // Inserts at the front, because the store is kept newest first. Tests therefore add matches in
  // rising order of start, or the search for the match before would go wrong.
  void add(double start, const Json& extra = Json::object()) {
    auto state = store().main.lock();
    Json& matches = state->document["matches"];
    matches.insert(matches.begin(), stored_match(start, extra));
  }
  // With the defaults the newest match is selected, its partner is found automatically and no map
  // size is filtered out.
  Json view(const Json& sel = nullptr, const Json& vs = nullptr, const Json& cmap = "all") {
    auto state = store().main.lock();
    return matches_view(store(), *state, sel, vs, cmap);
  }
  void add_configured(double start, const Json& config, const Json& extra = Json::object()) {
    // The signature is made from the content, so two matches with equal settings share one entry
    // in fconfigs.
    const std::string fsig = "f" + base::json_compact(config);
    // This temporary lock ends with the statement, before add() takes the same lock again.
    store().main.lock()->document["fconfigs"][fsig] = config;
    Json values = extra;
    values["fsig"] = fsig;
    add(start, values);
  }
};

TEST_F(MatchesView, WithoutMatchesTheViewStillHasEveryKey) {
  const Json v = view();
  std::vector<std::string> keys;
  for (const auto& [key, value] : v.items()) keys.push_back(key);
  // The order is part of the check. Keys without a value are present as null, so the page can read
  // them without asking first.
  EXPECT_EQ(keys, (std::vector<std::string>{"enabled", "current", "discarded", "discarded_why", "maps",
                                            "map_names", "list", "stored", "sel", "cmp", "chg", "cfgs",
                                            "cmap", "rwc", "overlay_item"}));
  EXPECT_TRUE(v["sel"].is_null());
  EXPECT_TRUE(v["cfgs"].is_null());
  EXPECT_EQ(v["current"], (Json{{"state", "waiting"}, {"in_s", nullptr}}));
  EXPECT_EQ(v["discarded_why"], (Json{{"short", 0}, {"frames", 0}, {"samples", 0}}));
  EXPECT_EQ(v["maps"]["mw4"][0], (Json{{"id", "hajin"}, {"name", "Hajin"}, {"size", "grande"}}));
  EXPECT_EQ(v["maps"]["bo7"].size(), 7u);
  EXPECT_EQ(v["map_names"].size(), 10u);
  EXPECT_EQ(v["rwc"]["active"], false);
}

TEST_F(MatchesView, TheListHoldsTheNewestWhileTheCountIsOfAllStored) {
  // Starts run from 100 to 160, so the newest has id 160. The list stops at kListedMatches, and
  // stored still gives all 61.
  for (int i = 0; i < 61; ++i) add(100 + i);
  const Json v = view();
  EXPECT_EQ(v["list"].size(), kListedMatches);
  EXPECT_EQ(v["list"][0]["id"], 160);
  EXPECT_EQ(v["stored"], 61);
}

TEST_F(MatchesView, PickingAndComparing) {
  add(100, {{"low1", 80}, {"sig", "s100"}});
  add(200, {{"low1", 90}, {"game", "Modern Warfare 4"}});
  add(300, {{"low1", 84}});
  Json v = view();
  EXPECT_EQ(v["sel"]["id"], 300);
  // The partner is 100 and not 200: the match in between is of another game and is skipped in the
  // automatic choice.
  EXPECT_EQ(v["cmp"]["prev"]["id"], 100);
  EXPECT_EQ(v["cmp"]["picked"], false);
  // The match before carries its compared signature, for when it is older than the listed ones.
  EXPECT_EQ(v["chg"]["prev"], (Json{{"id", 100}, {"when", "w100"}, {"sig", "s100"}}));
  EXPECT_EQ(v["chg"]["full"], false);
  EXPECT_EQ(v["chg"]["known"], 0);

  // The id is given as 300.0 and still finds 300, since ids are compared as numbers. A partner
  // asked for by id is accepted even from another game.
  v = view(300.0, 200);  // an explicit partner of another game
  EXPECT_EQ(v["sel"]["id"], 300);
  EXPECT_EQ(v["cmp"]["prev"]["id"], 200);
  EXPECT_EQ(v["cmp"]["picked"], true);

  // Falls back to the automatic partner, which is why picked is false.
  v = view(300, 300);  // the match itself is no partner
  EXPECT_EQ(v["cmp"]["picked"], false);

  // The oldest match has none before it, so both comparison parts are null while the selection
  // itself works.
  v = view(100);
  EXPECT_TRUE(v["chg"].is_null());
  EXPECT_TRUE(v["cmp"].is_null());

  // An unknown id selects nothing and does not fall back to the newest. The list is unaffected.
  v = view(12345);
  EXPECT_TRUE(v["sel"].is_null());
  EXPECT_EQ(v["list"].size(), 3u);
  EXPECT_TRUE(v["list"][0]["cfg_num"].is_null());
}

TEST_F(MatchesView, ConfigurationNumbersComeFromTheUnfilteredComparison) {
  add_configured(100, {{"a", 1}}, {{"map", "verdansk"}});
  add_configured(200, {{"a", 2}}, {{"map", "rebirth"}});
  add_configured(300, {{"a", 3}}, {{"map", "rebirth"}});
  // Only small maps are compared here, which drops the match on verdansk.
  const Json v = view(nullptr, nullptr, "chico");
  EXPECT_EQ(v["cmap"], "chico");
  // The first group is empty under the filter, yet its match keeps number 1 and the selected one
  // number 3. Numbering the filtered groups would make the numbers change with each filter.
  EXPECT_EQ(v["cfgs"]["groups"][0]["n"], 0);
  EXPECT_EQ(v["list"][2]["cfg_num"], 1);
  EXPECT_EQ(v["sel"]["cfg_num"], 3);
  EXPECT_EQ(v["chg"]["from_num"], 2);
  EXPECT_EQ(v["chg"]["to_num"], 3);
  EXPECT_EQ(v["chg"]["changes"], Json::array({Json::array({"a", 2, 3})}));
  EXPECT_EQ(v["chg"]["full"], true);
  EXPECT_EQ(v["chg"]["known"], 2);
  // An empty filter means no filter.
  EXPECT_EQ(view(nullptr, nullptr, "")["cmap"], "all");
}

TEST_F(MatchesView, TrackerStateAndPreferences) {
  // First seen 50 seconds ago, past the 45 a match needs, so the time left is held at 0 and does
  // not go negative.
  store().main.lock()->server = TrackedServer{"1.2.3.4", now_ - 50, now_};
  EXPECT_EQ(view()["current"], (Json{{"state", "starting"}, {"in_s", 0}, {"idle_s", 0}}));
  store().main.lock()->server = TrackedServer{"1.2.3.4", now_ - 10.5, now_ - 7.2};
  // 45 - 10.5 leaves 34.5 seconds, shown as 34, and the 7.2 seconds since the last sighting are
  // shown as 7.
  EXPECT_EQ(view()["current"]["in_s"], 34);
  EXPECT_EQ(view()["current"]["idle_s"], 7);
  OpenMatch match;
  match.start = now_ - 61.7;
  match.rwc = 6;
  // The tracked server is still set, but an open match takes precedence over it. Its 61.7 seconds
  // are cut to 61.
  store().main.lock()->open = match;
  EXPECT_EQ(view()["current"], (Json{{"state", "match"}, {"since", 61}, {"rwc", 6}}));

  host_->prefs = Json{{"analysis", 1}, {"overlay", {{"items", {"fps", "match"}}}}};
  EXPECT_EQ(view()["enabled"], true);
  EXPECT_EQ(view()["overlay_item"], true);
  // Item names are matched with their case, so this one does not count as the match line.
  host_->prefs = Json{{"overlay", {{"items", {"Match"}}}}};
  EXPECT_EQ(view()["overlay_item"], false);
}

class MatchActions : public MatchesView {};

TEST_F(MatchActions, EnableSwitchesAnalysisAndPutsTheMatchLineOnTheOverlay) {
  // The preferences have no overlay list yet, so the action starts from the items the host shows
  // and adds its own at the end.
  host_->overlay = Json::array({"fps", "ping"});
  Json reply = matches_action(store(), {{"action", "enable"}, {"on", "yes"}});
  EXPECT_EQ(reply["ok"], true);
  EXPECT_EQ(
      reply["msg"],
      "Modo análisis activado: cada partida de más de 3 minutos se guarda y se compara con la anterior.");
  EXPECT_EQ(host_->prefs, (Json{{"analysis", true}, {"overlay", {{"items", {"fps", "ping", "match"}}}}}));
  EXPECT_EQ(reply["state"]["enabled"], true);
  matches_action(store(), {{"action", "enable"}, {"on", 1}});
  // Enabling again does not add the item a second time.
  EXPECT_EQ(host_->prefs["overlay"]["items"].size(), 3u);

  reply = matches_action(store(), {{"action", "enable"}, {"on", 0}});
  EXPECT_EQ(reply["msg"], "Modo análisis desactivado.");
  EXPECT_EQ(host_->prefs["analysis"], false);
}

TEST_F(MatchActions, NamingTheMapAndThePendingMatch) {
  // Started 1000 seconds ago and lasted 600, so it ended 400 seconds ago and still waits for its
  // map.
  add(now_ - 1000, {{"gid", "bo7"}, {"dur_s", 600}});
  Json reply = matches_action(store(), {{"action", "pending"}});
  EXPECT_EQ(reply["match"]["id"], static_cast<std::int64_t>(now_ - 1000));
  ASSERT_EQ(reply["maps"].size(), 7u);
  EXPECT_EQ(reply["maps"][6],
            (Json{{"id", "otro_chico"}, {"name", "Otro mapa chico (Resurgence)"}, {"size", "chico"}}));

  const Json id = reply["match"]["id"];
  reply = matches_action(store(), {{"action", "map"}, {"id", id}, {"map", "otro_chico"}});
  EXPECT_EQ(reply["ok"], true);
  EXPECT_EQ(reply["state"]["sel"]["map"], "otro_chico");
  // The map is on disk as soon as the action returns, not at some later save.
  EXPECT_NE(file_text("partidas.json")->find("\"map\": \"otro_chico\""), std::string::npos);

  // An empty map means the player declined. It is stored as null with map_skip set, and without
  // that mark the match would be offered again as pending.
  matches_action(store(), {{"action", "map"}, {"id", id}, {"map", ""}});
  const Json stored = store().main.lock()->document["matches"][0];
  EXPECT_TRUE(stored["map"].is_null());
  EXPECT_EQ(stored["map_skip"], true);
  EXPECT_TRUE(matches_action(store(), {{"action", "pending"}})["match"].is_null());
}

TEST_F(MatchActions, APendingMatchExpiresTwoHoursAfterItsEnd) {
  // 7800 - 601 puts the end 7199 seconds ago, one second inside the two hours. One second later it
  // is exactly 7200, and the match is no longer offered, so the limit itself is excluded.
  add(now_ - 7800, {{"game", "Modern Warfare 4"}, {"dur_s", 601}});
  Json reply = matches_action(store(), {{"action", "pending"}});
  EXPECT_FALSE(reply["match"].is_null());
  EXPECT_EQ(reply["maps"][0]["id"], "hajin");
  now_ += 1;
  EXPECT_TRUE(matches_action(store(), {{"action", "pending"}})["match"].is_null());
}

TEST_F(MatchActions, DeleteRewritesTheFileAndAFailedSaveSaysSo) {
  add(100);
  add(200);
  Json reply = matches_action(store(), {{"action", "delete"}, {"id", 100.0}});
  EXPECT_EQ(reply["ok"], true);
  EXPECT_EQ(reply["state"]["list"].size(), 1u);
  EXPECT_NE(file_text("partidas.json")->find("\"id\": 200"), std::string::npos);

  // A directory under the name of the staging file makes the save fail before partidas.json is
  // touched.
  std::filesystem::create_directories(dir_ / "partidas.json.tmp");  // the staging file cannot be written
  reply = matches_action(store(), {{"action", "delete"}, {"id", 200}});
  EXPECT_EQ(reply["ok"], false);
  // The match stays deleted in memory although the save failed. The caller learns from ok that the
  // file does not match yet.
  EXPECT_TRUE(reply["state"]["list"].empty());
}

TEST_F(MatchActions, GetPassesTheSelection) {
  add(7.0);
  EXPECT_EQ(get_matches(store(), 7, std::nullopt, "all")["sel"]["id"], 7);
  // A request that is not an object is answered like a plain query and not with an error.
  EXPECT_EQ(matches_action(store(), "not an object")["ok"], true);
}

}  // namespace
}  // namespace vq::matches
