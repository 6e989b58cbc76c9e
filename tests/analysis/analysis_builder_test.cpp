/*
 * Runs whole analysis passes against the fixture's stubbed checks and looks at each place the
 * result must reach: the cached analysis, the saved file, the live view and the frame hub. The
 * later tests call the steps of a pass directly, with small JSON inputs: the facts drawn from the
 * checks' info, the chosen game and the verdict on the render workers row. These need no back end,
 * as what they judge is passed in as arguments.
 */
#include "analysis/analysis_builder.h"

#include <gtest/gtest.h>

#include "analysis/render_workers_row.h"
#include "analysis_fixture.h"
#include "base/json.h"
#include "checks/check_categories.h"
#include "core/state_files.h"

namespace vq::analysis {
namespace {

using base::Json;
using testing::AnalysisFixture;

// The id doubles as the name; only the id, category and status matter to the tests that use this
// row.
Json row(std::string_view id, std::string_view cat, std::string_view status) {
  return Json{{"id", id},     {"cat", cat}, {"name", id},    {"status", status},
              {"value", "x"}, {"rec", "y"}, {"detail", "d"}, {"action", nullptr}};
}

// The answer the stubbed checks give. The primary display is deliberately second in the list and
// one of the two rows belongs to the game file's category, so that choosing the display and
// swapping the game rows can both be seen.
Json checks_output() {
  Json info = Json::object();
  info["cpu"] = "Ryzen 7 7800X3D";
  info["cpu_base_mhz"] = 4200;
  info["displays"] = Json::array({Json{{"name", "A"}, {"primary", false}, {"max_hz", 60}},
                                  Json{{"name", "B"}, {"primary", true}, {"max_hz", 240}}});
  info["gateway"] = "";
  info["fps_caps"] = Json{{"nv_vsync", nullptr}, {"game_vsync", true}};
  info["fps_cap_hints"] = Json::array({Json{{"fps", 141}, {"src", "el límite de FPS en partida del juego"}}});
  Json result = Json::object();
  result["checks"] =
      Json::array({row("hags", checks::kCatWindows, "yellow"), row("fps", checks::kCatGameFile, "red")});
  result["info"] = std::move(info);
  result["categories"] = checks::category_list();
  return result;
}

TEST(AnalysisBuilder, APassCompletesSavesAndPublishesTheResult) {
  AnalysisFixture fixture;
  fixture.checks_result = checks_output();
  fixture.setup.hub = std::make_shared<frames::FrameHub>();
  // Set before the pass: the ignored id must change the status of the "hags" row and the profile
  // must reach resolve_profile.
  fixture.setup.optimize.set(*fixture.backend,
                             {{"ignored", Json::array({"hags"})}, {"profile", "streaming"}});
  std::string profile_asked;
  // Records the profile it is asked for and gives it back unchanged, so the test can tell what was
  // requested from what was published.
  fixture.setup.resolve_profile = [&](Json&, const std::string& profile) {
    profile_asked = profile;
    return profile;
  };
  Json gateway_info;
  fixture.setup.ensure_gateway_monitor = [&](const Json& info) { gateway_info = info; };

  analysis_builder(*fixture.backend, fixture.setup);

  const std::optional<Json> cached = fixture.backend->analysis.snapshot();
  ASSERT_TRUE(cached);
  std::vector<std::string> keys;
  // Collected in iteration order and compared as a vector, so the order of the keys is checked
  // along with their presence.
  for (auto it = cached->begin(); it != cached->end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"checks", "info", "categories", "opt_game", "profile", "admin",
                                            "time"}));
  // The checks reported this row as yellow; "ignored" comes from the list set above.
  EXPECT_EQ((*cached)["checks"][0]["status"], "ignored");
  EXPECT_EQ((*cached)["opt_game"], Json({{"id", "bo7"}, {"name", "Black Ops 7"}, {"bf6", false}}));
  EXPECT_EQ((*cached)["profile"], "streaming");
  EXPECT_EQ(profile_asked, "streaming");
  EXPECT_EQ((*cached)["admin"], true);
  EXPECT_EQ((*cached)["time"], 1'800'000'000.5);
  // The file must hold exactly what is cached, since a later run shows it before its own first
  // pass ends.
  EXPECT_EQ(core::read_json_file(fixture.setup.saved_file()), cached);

  // 240 belongs to display B, the primary one; taking the first display would give 60. The empty
  // gateway is passed on as it is, not turned into null.
  EXPECT_EQ(fixture.view->analysis_facts.snapshot(),
            Json({{"max_hz", 240}, {"cpu_base_mhz", 4200}, {"cpu", "Ryzen 7 7800X3D"}, {"gateway", ""}}));
  EXPECT_EQ(gateway_info["cpu"], "Ryzen 7 7800X3D");
  EXPECT_EQ(fixture.setup.hub->cap_hints.snapshot().size(), 1U);
  EXPECT_TRUE(fixture.setup.hub->vsync.snapshot());
  // The game's settings choice reached the configuration the checks read.
  EXPECT_EQ(fixture.backend->config.snapshot()["_cfg_prefer"], "cod25");
}

TEST(AnalysisBuilder, ABattlefieldChoiceSwapsTheGameRows) {
  AnalysisFixture fixture;
  fixture.checks_result = checks_output();
  // Only this lookup finds a profile. The separate one in setup.bf6 finds none, so the pass also
  // has to cope with a game whose settings cannot be read.
  fixture.setup.config_files.find_bf6_profile = [] {
    return std::optional<std::string>("C:\\bf6\\PROFSAVE_profile");
  };
  fixture.setup.config_files.mtime_of = [](const std::string&) { return std::optional<double>(1.7e9); };
  fixture.setup.config_files.format_time = [](double) { return std::string("2023-11-14 22:13"); };
  fixture.setup.bf6.find_profile = [] { return std::optional<std::string>(); };
  analysis_builder(*fixture.backend, fixture.setup);
  const Json cached = *fixture.backend->analysis.snapshot();
  // Of the two rows only the Windows one is left: the "fps" row sat in the game file's category,
  // which a Battlefield choice replaces.
  ASSERT_EQ(cached["checks"].size(), 1U);
  EXPECT_EQ(cached["checks"][0]["id"], "hags");
  EXPECT_EQ(cached["categories"].size(), 10U);
  EXPECT_EQ(cached["categories"][9], "Battlefield 6 / REDSEC: archivo de configuración");
  EXPECT_EQ(cached["opt_game"]["bf6"], true);
}

TEST(AnalysisFacts, TheDisplayIsThePrimaryElseTheFirst) {
  // Neither display is marked as primary, so the first one's 144 is taken, not the highest by
  // comparison. With no info at all the four keys are still there, holding null.
  const Json first_only{{"displays", Json::array({Json{{"max_hz", 144}}, Json{{"max_hz", 60}}})}};
  EXPECT_EQ(analysis_facts(first_only)["max_hz"], 144);
  EXPECT_EQ(analysis_facts(Json::object()),
            Json({{"max_hz", nullptr}, {"cpu_base_mhz", nullptr}, {"cpu", nullptr}, {"gateway", nullptr}}));
}

// Three ways to lack a name: the chosen option has none (null), the choice matches no option
// (empty text), or nothing is chosen, which leaves the id null too.
TEST(OptGame, TheNameComesFromTheChosenOption) {
  const Json options = Json::array({Json{{"id", "bo7"}, {"name", "Black Ops 7"}}, Json{{"id", "mw4"}}});
  EXPECT_EQ(opt_game_of(Json{{"sel", "mw4"}, {"options", options}}, false)["name"], nullptr);
  EXPECT_EQ(opt_game_of(Json{{"sel", "zz"}, {"options", options}}, false)["name"], "");
  EXPECT_EQ(opt_game_of(Json{{"options", options}}, false)["id"], nullptr);
}

TEST(RenderWorkersRow, TheRowIsJudgedAgainstTheChoiceOrItsRecommendation) {
  struct Case {
    Json value;
    const char* status;
    Json choice;  // the user's count for "bo7", or null
    const char* want_status;
    bool detail_gains_sentence;
  };
  // Without a choice the recommended 6 is the yardstick: 4 turns a green row yellow and adds the
  // sentence, and 6 turns a yellow row green. A choice of 4 makes 4 right although 6 is
  // recommended. A red row stays red even when its count matches, and the spaces in " 6 " do no
  // harm.
  const Case cases[] = {
      {"4", "green", nullptr, "yellow", true},  {"4", "green", 4, "green", false},
      {" 6 ", "red", nullptr, "red", false},    {5, "yellow", nullptr, "yellow", false},
      {"6", "yellow", nullptr, "green", false},
  };
  for (const Case& c : cases) {
    Json checks = Json::array({Json{{"id", "render_workers"},
                                    {"status", c.status},
                                    {"value", c.value},
                                    {"rec", "6"},
                                    {"detail", "Antes."},
                                    {"action", nullptr}}});
    const Json info{{"gamecfg", Json{{"game", "bo7"}}}};
    // Choices are kept per game, so the key must equal the game id in the info above for the
    // choice to count.
    const Json choice = c.choice.is_null() ? Json::object() : Json{{"bo7", c.choice}};
    judge_render_workers_row(checks, info, choice);
    const Json& judged = checks[0];
    EXPECT_EQ(judged["status"], c.want_status) << base::json_compact(c.value);
    EXPECT_EQ(judged["detail"], c.detail_gains_sentence ? "Antes. «Optimizar» lo cambia a 6." : "Antes.");
    EXPECT_EQ(judged["action"]["type"], "info");
  }
  // A fractional count is no value to judge.
  Json checks =
      Json::array({Json{{"id", "render_workers"}, {"status", "green"}, {"value", 4.5}, {"rec", "6"}}});
  judge_render_workers_row(checks, Json::object(), Json::object());
  // The row starts without an "action", and every judged row above ends up with one; its absence
  // shows that the row was left alone.
  EXPECT_FALSE(checks[0].contains("action"));
}

// The check's own sentence names its recommendation; with a chosen count, Optimizar writes the choice.
TEST(RenderWorkersRow, AChosenCountIsWhatTheDetailSaysOptimizarWrites) {
  // The detail is built from three parts so that each case can state which survive: the reason,
  // the check's own note on what will be written, and the key in brackets, which has to stay in
  // all cases.
  const std::string reason = "Con 4 sobran núcleos sin usar para el render: el CPU puede limitar los FPS.";
  const std::string check_note = " Optimizar lo cambia a 7.";
  const std::string key = " [clave: RendererWorkerCount]";
  const std::string to_choice = " «Optimizar» lo cambia a 6 (el valor que elegiste).";
  struct Case {
    Json value;
    const char* status;
    Json choice;
    const char* want_status;
    std::string want_detail;
  };
  // With a choice of 6 the note about 7 goes and the new sentence follows the key. When the value
  // already equals the choice the note goes and nothing replaces it.
  const Case cases[] = {
      {"4", "yellow", 6, "yellow", reason + key + to_choice},
      {"16", "red", 6, "red", reason + key + to_choice},
      // The value is the choice: nothing is to be changed any more.
      {"4", "yellow", 4, "green", reason + key},
      {"4", "red", 4, "red", reason + key},
      // Without a choice the row's recommendation is no count, so the check's words stand.
      {"4", "yellow", nullptr, "yellow", reason + check_note + key},
  };
  for (const Case& c : cases) {
    Json checks = Json::array({Json{{"id", "render_workers"},
                                    {"status", c.status},
                                    {"value", c.value},
                                    {"rec", "7 (tus 8 núcleos físicos menos 1)"},
                                    {"detail", reason + check_note + key}}});
    const Json choice = c.choice.is_null() ? Json::object() : Json{{"bo7", c.choice}};
    judge_render_workers_row(checks, Json{{"gamecfg", Json{{"game", "bo7"}}}}, choice);
    EXPECT_EQ(checks[0]["status"], c.want_status) << c.value << " " << c.choice;
    EXPECT_EQ(checks[0]["detail"], c.want_detail) << c.value << " " << c.choice;
  }
}

}  // namespace
}  // namespace vq::analysis
