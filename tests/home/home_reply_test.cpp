/*
 * Runs the home page's reply from end to end: analysis rows, stored state and saved files go in,
 * and the JSON the page reads comes out. With live rows the reply is full; without them it is
 * marked pending and draws on the saved analysis. State lasts between calls in the fixture's back
 * end, so the number and order of home_json calls matter: a full reply normally records the driver
 * version it saw, and the next one then has no notice for it.
 */
#include "home/home_reply.h"

#include <gtest/gtest.h>

#include "checks/optimize_state.h"
#include "core/state_files.h"
#include "home/home_dismiss.h"
#include "home_fixture.h"

namespace vq::home {
namespace {

using base::Json;
using testing::json;

// The fix action is what makes a row's entry in the reply auto. The name repeats the id, so the
// tests tell rows apart by id.
Json fix_row(const std::string& id, const char* status) {
  return Json{{"id", id},         {"cat", "Windows"}, {"name", id},
              {"status", status}, {"value", "x"},     {"action", {{"type", "fix"}}}};
}

struct HomeReplyTest : ::testing::Test {
  // The callbacks hold this and read sessions and driver when called, so a test may change either
  // after building the sources; they must not outlive the fixture.
  HomeSources sources() {
    HomeSources s;
    s.data_folder = fx.folder;
    s.load_sessions = [this] { return sessions; };
    s.list_game_config_files = [] { return json(R"({"sel": "bf6"})"); };
    s.is_game_running = [] { return false; };
    s.driver = [this] { return driver; };
    s.game_process = [] { return Json(); };
    return s;
  }
  // Replaces the whole analysis, info included, so a test that changes info has to call this
  // again.
  void set_rows(const Json& rows) { *fx.backend->analysis.lock() = Json{{"checks", rows}, {"info", info}}; }

  testing::HomeFixture fx;
  Json sessions = Json::array();
  std::optional<std::string> driver;
  Json info = json(R"({"cpu": "Intel Core i5", "gpu_name": "RTX",
                       "board": {"Manufacturer": "ASUSTeK COMPUTER INC.", "Product": "ROG STRIX B650"}})");
};

TEST_F(HomeReplyTest, WithoutRowsThePendingReplyScoresTheSavedAnalysis) {
  EXPECT_EQ(home_json(*fx.backend, sources()),
            json(R"({"pending": true, "saved": null, "optimized_at": null})"));
  // A saved analysis with no rows counts as none, so saved stays null; the empty live list set
  // next still means pending.
  testing::write_file(fx.folder / "analisis_guardado.json", R"({"checks": []})");
  set_rows(Json::array());
  checks::optimize_state_set(*fx.backend, {{"optimized_at", 1700000000}});
  EXPECT_EQ(home_json(*fx.backend, sources()),
            json(R"({"pending": true, "saved": null, "optimized_at": 1700000000})"));
  testing::write_file(fx.folder / "analisis_guardado.json",
                      base::json_compact(Json{{"checks", {fix_row("a", "red")}}}));
  const Json reply = home_json(*fx.backend, sources());
  EXPECT_TRUE(reply["saved"].is_object());
  EXPECT_TRUE(reply["saved"].contains("score"));
}

// During this run's first pass the start page keeps the saved review whole, as the checks page does,
// with the rows ignored since then left out of its actions; the report still gets the score alone.
TEST_F(HomeReplyTest, WhileTheFirstPassRunsTheStartPageShowsTheSavedReviewInFull) {
  testing::write_file(fx.folder / "analisis_guardado.json",
                      base::json_compact(Json{{"checks", {fix_row("a", "red"), fix_row("b", "yellow")}}}));
  // Row a is red and would lead the actions; ignored after the save, it leaves yellow b as the one
  // entry.
  checks::optimize_state_set(*fx.backend, {{"ignored", {"a"}}});
  const Json reply = home_json(*fx.backend, sources());
  EXPECT_EQ(reply["pending"], true);
  EXPECT_TRUE(reply["saved"].is_object());
  ASSERT_EQ(reply["actions"].size(), 1u);
  EXPECT_EQ(reply["actions"][0]["id"], "b");
  EXPECT_TRUE(reply["notices"].is_array());
  EXPECT_EQ(reply["cfg_game"], json(R"({"sel": "bf6"})"));

  HomeSources report = sources();
  report.saved_review = false;
  const Json bare = home_json(*fx.backend, report);
  std::vector<std::string> keys;
  for (const auto& item : bare.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"pending", "saved", "optimized_at"}));
}

TEST_F(HomeReplyTest, FullReplyHasEveryKeyInOrder) {
  sessions = json(R"([{"id": "new", "ping_avg": 100}, {"id": "old"}])");
  // The memory size comes from the ram_total row, not from info. Nothing here gives a speed, so
  // ram_speed is null but still present.
  set_rows(
      Json::array({fix_row("a", "red"), Json{{"id", "ram_total"}, {"status", "green"}, {"value", "32 GB"}}}));
  const Json reply = home_json(*fx.backend, sources());
  std::vector<std::string> keys;
  // The Json type keeps its keys in the order they were added, so this compares order as well as
  // presence.
  for (const auto& item : reply.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"score", "actions", "changed", "notices", "profile", "profiles",
                                            "optimized_at", "expected", "last_session", "manual",
                                            "hw_suggestions", "hardware", "game_running", "cfg_game"}));
  EXPECT_EQ(reply["profile"], "competitivo");
  EXPECT_EQ(reply["expected"], Json());  // neither part is in the tables
  EXPECT_EQ(reply["last_session"]["id"], "new");
  EXPECT_EQ(reply["last_session"]["summary"]["text"], "Ping promedio de 100 ms.");
  // The maker's company ending is cut before the product is added: ASUSTeK COMPUTER INC. becomes
  // ASUSTeK.
  EXPECT_EQ(reply["hardware"],
            json(R"({"cpu": "Intel Core i5", "gpu": "RTX", "board": "ASUSTeK ROG STRIX B650", "ram": "32 GB",
                     "ram_speed": null})"));
  EXPECT_EQ(reply["cfg_game"], json(R"({"sel": "bf6"})"));
  EXPECT_EQ(reply["actions"][0]["auto"], true);
}

TEST_F(HomeReplyTest, ThreeActionsMostImportantFirst) {
  Json rows = Json::array();
  // Ids follow position: rows 2 and 4 are red, rows 0, 1 and 3 yellow. Reds go first, ties keep
  // the row order, and the cut at three drops rows 1 and 3.
  for (const char* status : {"yellow", "yellow", "red", "yellow", "red"}) {
    rows.push_back(fix_row("row" + std::to_string(rows.size()), status));
  }
  const Json actions = home_actions(rows);
  ASSERT_EQ(actions.size(), 3u);
  EXPECT_EQ(actions[0]["id"], "row2");
  EXPECT_EQ(actions[1]["id"], "row4");
  EXPECT_EQ(actions[2]["id"], "row0");
  // The word has to follow the number: 4, 3 and 2 have their own names and the rest read Bajo.
  for (const Json& action : actions) {
    EXPECT_EQ(action["impact"], action["impact_n"] == 4   ? "Obligatorio"
                                : action["impact_n"] == 3 ? "Alto"
                                : action["impact_n"] == 2 ? "Medio"
                                                          : "Bajo");
  }
}

// A missing or empty part leaves no stray space, and with no board the value is an empty string,
// not null.
TEST_F(HomeReplyTest, BoardNamesJoinWhatThereIs) {
  EXPECT_EQ(
      home_hardware(json(R"({"board": {"Manufacturer": "MSI", "Product": ""}})"), Json::array())["board"],
      "MSI");
  EXPECT_EQ(home_hardware(json(R"({"board": {"Product": "X670E"}})"), Json::array())["board"], "X670E");
  EXPECT_EQ(home_hardware(Json::object(), Json::array())["board"], "");
}

TEST_F(HomeReplyTest, DriverNoticeFollowsTheStoredVersions) {
  set_rows(Json::array({fix_row("a", "red")}));
  driver = "561.09";
  // This call also stores the version. Without it the next driver would be the first one known and
  // give no notice.
  EXPECT_EQ(home_json(*fx.backend, sources())["notices"], Json::array());
  EXPECT_EQ(checks::optimize_state_get(*fx.backend, "seen"), json(R"({"driver": "561.09"})"));
  driver = "566.14";
  const Json notices = home_json(*fx.backend, sources())["notices"];
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(home_json(*fx.backend, sources())["notices"], Json::array());
}

// The saved rows were read under the old driver: the page must not say the settings stayed, and the
// driver notice must still be there when this run's analysis can tell what the update reset.
TEST_F(HomeReplyTest, SavedRowsFromBeforeADriverUpdateAreCheckedAgain) {
  Json reverted = fix_row("a", "red");
  testing::write_file(fx.folder / "analisis_guardado.json", base::json_compact(Json{{"checks", {reverted}}}));
  // Row a was green once and is red in the saved file, so it counts as changed while the driver
  // stays the same.
  checks::optimize_state_set(*fx.backend, {{"seen", {{"driver", "561.09"}}}, {"green_ids", {"a"}}});
  driver = "561.09";
  const Json same = home_json(*fx.backend, sources());
  EXPECT_FALSE(same.contains("changed_rechecking"));
  EXPECT_EQ(same["changed"].size(), 1u);

  driver = "566.14";
  // Asked twice because a pending reply must not record the version: if the first call did, the
  // second would have no notice.
  for (int call = 0; call < 2; ++call) {
    const Json pending = home_json(*fx.backend, sources());
    EXPECT_EQ(pending["pending"], true);
    EXPECT_EQ(pending["changed_rechecking"], true);
    EXPECT_EQ(pending["changed"], Json::array());
    EXPECT_EQ(pending["notices"].size(), 1u);
  }
  EXPECT_EQ(checks::optimize_state_get(*fx.backend, "seen"), json(R"({"driver": "561.09"})"));
  // The analysis ends: its reply answers, shows the notice once and records the new version.
  set_rows(Json::array({reverted}));
  const Json live = home_json(*fx.backend, sources());
  EXPECT_FALSE(live.contains("changed_rechecking"));
  EXPECT_EQ(live["notices"].size(), 1u);
  EXPECT_EQ(home_json(*fx.backend, sources())["notices"], Json::array());
}

TEST_F(HomeReplyTest, AReadingForTheReportUsesUpNoNotice) {
  set_rows(Json::array({fix_row("a", "red")}));
  driver = "561.09";
  // The normal sources put a version on record first, so the report has something to compare the
  // new driver with.
  home_json(*fx.backend, sources());
  driver = "566.14";
  HomeSources report = sources();
  report.records_seen = false;
  EXPECT_EQ(home_json(*fx.backend, report)["notices"].size(), 1u);
  EXPECT_EQ(home_json(*fx.backend, report)["notices"].size(), 1u);
  EXPECT_EQ(checks::optimize_state_get(*fx.backend, "seen"), json(R"({"driver": "561.09"})"));
  // Inicio still shows the notice, once.
  EXPECT_EQ(home_json(*fx.backend, sources())["notices"].size(), 1u);
  EXPECT_EQ(home_json(*fx.backend, sources())["notices"], Json::array());
}

TEST_F(HomeReplyTest, DismissalsOfEveryKindStay) {
  EXPECT_EQ(api_home_dismiss(*fx.backend, json(R"({"kind": "driver", "key": "1"})")),
            json(R"({"ok": true})"));
  api_home_dismiss(*fx.backend, json(R"({"kind": "game", "key": "g"})"));
  api_home_dismiss(*fx.backend, json(R"({"kind": "driver", "key": "2"})"));
  // Without a kind the entry goes under an empty name, and the key keeps its type: 5 is stored as
  // a number.
  api_home_dismiss(*fx.backend, json(R"({"key": 5})"));
  EXPECT_EQ(checks::optimize_state_get(*fx.backend, "seen"), json(R"({"driver": "2", "game": "g", "": 5})"));
  EXPECT_EQ(checks::optimize_state_get(*fx.backend, "dismiss_driver"), "2");
  EXPECT_EQ(checks::optimize_state_get(*fx.backend, "dismiss_"), 5);
}

// A dismissal the disk does not take holds until VQ Control closes, and the reply says so.
TEST_F(HomeReplyTest, ADismissalThatCannotBeSavedIsToldAsFailed) {
  // A folder with something in it sits where the staging file has to be written, so the save fails
  // while the state in memory still takes the value.
  std::filesystem::create_directories(core::staging_path(fx.backend->optimize_path) / "x");
  EXPECT_EQ(api_home_dismiss(*fx.backend, json(R"({"kind": "driver", "key": "1"})")),
            json(R"({"ok": false, "msg": "No se pudo guardar: VQ Control lo olvidará al cerrarse."})"));
  EXPECT_EQ(checks::optimize_state_get(*fx.backend, "dismiss_driver"), "1");
}

}  // namespace
}  // namespace vq::home
