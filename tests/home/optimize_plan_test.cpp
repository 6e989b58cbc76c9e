/*
 * Checks the plan shown before optimising: which rows become steps or manual guides, what changes
 * in the game's files, and whether anything is left to do. optimize_preview takes the rows and
 * stored state from the back end and the rest from callbacks, which the fixture answers from its
 * own fields, so a test sets fields and asks again. Game changes are built for each configuration
 * file and merged by uid. Passing true as the last argument keeps frame generation on by leaving
 * its changes out of the plan.
 */
#include "home/optimize_plan.h"

#include <gtest/gtest.h>

#include "checks/optimize_state.h"
#include "home_fixture.h"

namespace vq::home {
namespace {

using base::Json;
using testing::json;

// The category text decides which ready count a row adds to. The action type separates steps,
// which are fixes, from guides.
Json row(const char* id, const char* cat, const char* status, const char* action_type = "fix") {
  return Json{{"id", id},
              {"cat", cat},
              {"name", id},
              {"status", status},
              {"value", "a"},
              {"rec", "b"},
              {"action", {{"type", action_type}}}};
}

// A guide on a game-settings rule is one the plan lists; without a rule the row is a manual check.
Json with_rule(Json r) {
  r["rule"] = "preset";
  return r;
}

struct PlanTest : ::testing::Test {
  PlanSources sources() {
    PlanSources s;
    s.list_game_config_files = [this] { return Json{{"sel", sel}}; };
    s.game_config_context = [this] { return ctx; };
    s.game_plan_sources = [this] {
      GamePlanSources g;
      g.config_file_variants = [](const std::string& path) {
        return std::vector<std::string>{path, path + "0"};
      };
      // Passes the path through, so the plan builder below can tell which file it is asked about:
      // the one in ctx gets main_plan, the variant with a 0 added gets variant_plan.
      g.analyze_game_config = [](const Json& configuration, const Json&) {
        return Json{{"path", configuration["game_config_file"]}};
      };
      g.build_game_config_plan = [this](const Json& analysis, const Json&) {
        return analysis["path"] == ctx["path"] ? main_plan : variant_plan;
      };
      g.is_game_running = [this] { return running; };
      // Copied when this callback runs, while running is read at the moment of the question, so
      // ignored has to be set before the preview is asked for.
      g.ignored_ids = ignored;
      return g;
    };
    s.is_game_running = [this] { return running; };
    // s1 is complete; s2 lacks its name and has a group without a title, to show what missing
    // values turn into.
    s.slim_status = [](bool) {
      return json(R"({"items": [{"id": "s1", "name": "A", "group": "startup", "kind": "app", "desc": "d"},
                                {"id": "s2", "group": "nope"}], "uses": {}})");
    };
    s.slim_recommended_ids = [this](const Json&, const Json&) { return slim_ids; };
    s.rwc_detail = [] { return json(R"({"has": false})"); };
    return s;
  }
  void set_rows(const Json& rows) { *fx.backend->analysis.lock() = Json{{"checks", rows}, {"info", info}}; }

  testing::HomeFixture fx;
  std::string sel = "vq";
  Json ctx = json(R"({"path": "C:\\Juego\\settings.txt", "checks": [{"id": "cfg_fg", "detail": "gen"}],
                      "worker": {"key": "RendererWorkerCount", "detail": "threads"}})");
  // The uid rwc is in both plans, while fg is in this one and "only" in the variant, so the merge
  // gets one common change and two separate ones.
  Json main_plan = json(R"([{"uid": "fg", "label": "Generación", "from": 1, "to": 0, "rule": "framegen",
                             "key": "DLSSFrameGeneration"},
                            {"uid": "rwc", "label": "Hilos de render [RendererWorkerCount]", "from": 4, "to": 8,
                             "key": "RendererWorkerCount"}])");
  Json variant_plan = json(R"([{"uid": "rwc", "label": "Hilos de render [RendererWorkerCount]"},
                               {"uid": "only", "label": "Otro"}])");
  Json ignored = Json::array();
  Json info = json(R"({"gpu_vendor": "nvidia"})");
  std::vector<std::string> slim_ids;
  bool running = false;
};

TEST_F(PlanTest, FixStepsGuidesAndDriverReset) {
  set_rows(
      Json::array({row("hags", "Gráficos y pantalla", "yellow"), row("gm", "Windows y modo juego", "green"),
                   row("nv_smooth", "Panel de control de NVIDIA (configuración 3D)", "red"),
                   row("bf6:x", "Battlefield 6 / REDSEC: archivo de configuración", "red"),
                   with_rule(row("guide", "Red", "red", "guide"))}));
  // With this flag stored the plan has an nv entry; the last test stores no flag and gets null.
  checks::optimize_state_set(*fx.backend, {{"frl_by_app", true}});
  const Json plan = optimize_preview(*fx.backend, sources(), false);
  ASSERT_EQ(plan["steps"].size(), 2u);  // no green row and no Battlefield 6 step for another game
  EXPECT_EQ(plan["steps"][0]["id"], "hags");
  EXPECT_EQ(plan["steps"][0]["reboot"], true);
  EXPECT_EQ(plan["steps"][1]["reboot"], false);
  EXPECT_EQ(plan["manual"], json(R"(["guide"])"));
  EXPECT_EQ(plan["nv"]["sid"], 277041154);
  EXPECT_EQ(plan["nothing"], false);
  EXPECT_EQ(plan["profile_info"]["name"], "Máximo FPS competitivo");

  // Battlefield 6 chosen: its file's steps stay only under its own ids, and no game changes.
  sel = "bf6";
  const Json bf6 = optimize_preview(*fx.backend, sources(), false);
  EXPECT_EQ(bf6["steps"].size(), 3u);
  EXPECT_EQ(bf6["game_changes"], Json::array());
  EXPECT_EQ(bf6["game_file"], Json());
}

TEST_F(PlanTest, GameChangesMergeOverVariantsAndKeepFgFilters) {
  set_rows(Json::array({row("nv_smooth", "Panel de control de NVIDIA (configuración 3D)", "red")}));
  running = true;
  const Json plan = optimize_preview(*fx.backend, sources(), false);
  const Json& changes = plan["game_changes"];
  // Two changes per file make three, not four, because rwc is merged: its one entry names both
  // files, while fg names settings.txt alone.
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(changes[0]["files"], json(R"(["settings.txt"])"));
  EXPECT_EQ(changes[0]["check_id"], "cfg_fg");
  EXPECT_EQ(changes[1]["files"], json(R"(["settings.txt", "settings.txt0"])"));
  // The render-thread change is tied to render_workers, not to cfg_rwc as its uid would suggest,
  // and without a review row its text comes from ctx's worker entry.
  EXPECT_EQ(changes[1]["check_id"], "render_workers");
  EXPECT_EQ(changes[1]["detail"], "threads");
  // The review's row names the count the plan writes, the player's choice included.
  Json with_review =
      Json::array({row("nv_smooth", "Panel de control de NVIDIA (configuración 3D)", "red"),
                   {{"id", "render_workers"}, {"status", "yellow"}, {"detail", "a 6 (elegido)"}}});
  set_rows(with_review);
  EXPECT_EQ(optimize_preview(*fx.backend, sources(), false)["game_changes"][1]["detail"], "a 6 (elegido)");
  EXPECT_EQ(changes[2]["uid"], "only");
  // ctx has no check called cfg_only, so the key is left out rather than set to null.
  EXPECT_FALSE(changes[2].contains("check_id"));
  EXPECT_EQ(plan["game_file"], "settings.txt y settings.txt0");
  EXPECT_EQ(plan["game_blocked"], true);
  // The raw string needs the delimiter j because its text has a closing bracket followed by a
  // quote, which would end a plain raw string early.
  EXPECT_EQ(plan["framegen"], json(R"j([{"name": "DLSS Frame Generation (en VQ)", "where": "game"},
                                        {"name": "NVIDIA Smooth Motion (driver / NVIDIA App)", "where": "driver"}])j"));

  // The fg change and the Smooth Motion step both go, which leaves rwc and "only": two changes and
  // no step.
  const Json kept = optimize_preview(*fx.backend, sources(), true);
  EXPECT_EQ(kept["game_changes"].size(), 2u);
  EXPECT_EQ(kept["steps"], Json::array());
  EXPECT_EQ(kept["framegen"].size(), 2u);  // still listed, so the page can offer to keep them

  // cfg_only is cfg_ plus the uid, so a change without a check of its own can be ignored too. With
  // rwc gone as well, fg is what is left.
  ignored = json(R"(["render_workers", "cfg_only"])");
  EXPECT_EQ(optimize_preview(*fx.backend, sources(), false)["game_changes"].size(), 1u);
}

TEST_F(PlanTest, FpsCapDroppedWhenTheFpsChecksAreFine) {
  const Json cap = json(R"({"uid": "cap", "label": "Límite de FPS en partida", "key": "CAPFPS"})");
  const Json worker_key = "RendererWorkerCount";
  EXPECT_TRUE(keep_game_change(cap, Json::array(), worker_key, false));
  EXPECT_FALSE(keep_game_change(cap, Json::array(), worker_key, true));
  // The key is matched whatever its case: CAPFPS above and capfps here are both dropped once the
  // FPS checks are fine.
  EXPECT_FALSE(keep_game_change(json(R"({"uid": "x", "key": "capfps"})"), Json::array(), worker_key, true));
  EXPECT_FALSE(keep_game_change(json(R"({"uid": "x", "key": "RendererWorkerCount"})"),
                                json(R"(["render_workers"])"), worker_key, false));
  // The key is enough to mark frame generation, even under another rule; XeSSQuality shares the
  // prefix but stays.
  EXPECT_FALSE(keep_change_without_fg(json(R"({"key": "XeSSFrameGenerationMode", "rule": "other"})")));
  EXPECT_TRUE(keep_change_without_fg(json(R"({"key": "XeSSQuality"})")));
}

// The frame-rate limit and the render-thread change both come without a key: with no worker key in
// the analysis, ignoring the render-thread check drops only the render-thread change.
TEST_F(PlanTest, IgnoredRenderThreadsKeepTheFpsCapWithoutAWorkerKey) {
  const Json ignored = json(R"(["render_workers"])");
  const Json cap = json(R"j({"uid": "CapFps", "label": "Límite de FPS en partida (CapFps)", "from": "1"})j");
  const Json threads = json(
      R"j({"uid": "RendererWorkerCount", "label": "Hilos de render (RendererWorkerCount)", "from": "8"})j");
  const Json vsync = json(R"({"uid": "VSync", "key": "VSync", "rule": "vsync"})");
  // The missing key and the missing worker key are both null. Taking them as equal would mistake
  // the cap for the render-thread change and drop it.
  EXPECT_TRUE(keep_game_change(cap, ignored, Json(), false));
  EXPECT_FALSE(keep_game_change(threads, ignored, Json(), false));
  EXPECT_TRUE(keep_game_change(vsync, ignored, Json(), false));
}

TEST_F(PlanTest, WindowsStepsReadyCountsAndNothing) {
  // An ignored row counts as ready too: row a is the one Windows row here, and win is 1.
  set_rows(Json::array({row("a", "Windows y modo juego", "ignored"), row("b", "Red", "green"),
                        row("cfg_x", "Configuración gráfica de VQ (archivo)", "green"),
                        row("c", "VQ: hilos de render y archivo de configuración", "green"),
                        row("d", "Panel de control de NVIDIA (configuración 3D)", "green")}));
  // Without a configuration there are no game changes, so with no row left to fix the plan can
  // report nothing.
  ctx = Json();
  Json plan = optimize_preview(*fx.backend, sources(), false);
  EXPECT_EQ(plan["ready_counts"], json(R"({"game": 2, "drv": 1, "win": 1, "net": 1})"));
  EXPECT_EQ(plan["nothing"], true);
  EXPECT_EQ(plan["windows_unread"], false);
  EXPECT_EQ(plan["nv"], Json());

  // Windows could not be read: its steps are unknown, so the PC is not called optimised.
  PlanSources unread = sources();
  unread.slim_status = [](bool) { return json(R"({"error": "no se pudo leer el estado de Windows"})"); };
  const Json unknown = optimize_preview(*fx.backend, unread, false);
  EXPECT_EQ(unknown["nothing"], false);
  EXPECT_EQ(unknown["windows_unread"], true);
  EXPECT_EQ(unknown["windows"], Json::array());

  slim_ids = {"s1", "s2"};
  plan = optimize_preview(*fx.backend, sources(), false);
  // The value of what repeats desc. The unknown group gives an empty group_name, while the name,
  // kind and desc missing from s2 become null.
  EXPECT_EQ(plan["windows"], json(R"([{"id": "s1", "name": "A", "group": "startup",
      "group_name": "Apps al iniciar Windows", "what": "d", "kind": "app", "desc": "d"},
      {"id": "s2", "name": null, "group": "nope", "group_name": "", "what": null, "kind": null, "desc": null}])"));
  EXPECT_EQ(plan["nothing"], false);
}

}  // namespace
}  // namespace vq::home
