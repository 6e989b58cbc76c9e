/*
 * Follows what the page and the report are told about an analysis before, during and after a pass.
 * Some tests let analysis_status start a real background pass and wait for it to end; others fill
 * the saved and current results by hand and only mark a pass as running, which fixes the moment
 * being observed. The back end carries the state from one call to the next, so the order of the
 * calls within a test is part of what it checks. The last tests cover the comparison of two
 * results and the ignore toggle with its files.
 */
#include "analysis/analysis_status.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>

#include "analysis/analysis_changes.h"
#include "analysis/analysis_worker.h"
#include "analysis_fixture.h"
#include "base/json.h"
#include "core/state_files.h"
#include "eventually.h"
#include "gamesettings/dlss_state.h"

namespace vq::analysis {
namespace {

using base::Json;
using testing::AnalysisFixture;

// The defaults matter to the expected texts: a changed row reads as its value "v" followed by the
// label of its status.
Json row(std::string_view id, std::string_view status, Json value = "v", std::string_view name = "Nombre") {
  return Json{{"id", id},       {"cat", "Red"}, {"name", name},  {"status", status},
              {"value", value}, {"rec", "r"},   {"detail", "d"}, {"action", nullptr}};
}

Json analysis_with(Json rows) { return Json{{"checks", std::move(rows)}, {"info", Json::object()}}; }

void wait_until_idle(common::Backend& backend) {
  // A fatal assertion in a helper leaves only the helper, so a calling test goes on after a
  // timeout, with the failure recorded.
  ASSERT_TRUE(test::eventually([&] { return !analysis_running(backend); }));
}

TEST(AnalysisStatus, TheSavedFileIsShownWhileAFreshPassRuns) {
  struct Case {
    const char* file;  // nullptr: no file
    bool shown;
  };
  // A saved file counts only if it parses, is an object and has at least one row; the four others
  // are answered as if there had never been an analysis.
  const Case cases[] = {
      {nullptr, false},
      {"{\"checks\": [", false},  // cut short
      {"[1, 2]", false},
      {"{\"checks\": []}", false},
      {"{\"checks\": [{\"id\": \"hags\", \"status\": \"yellow\"}], \"info\": {}}", true},
  };
  for (const Case& c : cases) {
    AnalysisFixture fixture;
    // The fresh pass finds the row green where the saved file has it yellow, which gives the
    // comparison something to report.
    fixture.checks_result = analysis_with(Json::array({row("hags", "green")}));
    if (c.file) testing::write_file(fixture.setup.saved_file(), c.file);
    // Set before the first call, so the mark must appear on the row from the saved file too.
    fixture.setup.optimize.set(*fixture.backend, {{"ignored", Json::array({"hags"})}});
    // This call both loads the saved file and, when that can be shown, starts the fresh pass; the
    // wait after it makes the next answer the fresh one.
    const Json first = analysis_status(fixture.backend, fixture.setup, false);
    wait_until_idle(*fixture.backend);
    if (!c.shown) {
      EXPECT_EQ(first, Json({{"never", true}})) << (c.file ? c.file : "no file");
      continue;
    }
    EXPECT_EQ(first["cached"], true);
    EXPECT_EQ(first["bg"], true);
    EXPECT_EQ(first["checks"][0]["status"], "ignored");
    // The mark hides the real status from the page, so the original is kept beside it.
    EXPECT_EQ(first["checks"][0]["status_orig"], "yellow");
    // The fresh pass the saved result started is the next answer, with what changed since.
    const Json second = analysis_status(fixture.backend, fixture.setup, false);
    ASSERT_TRUE(second.contains("changes")) << base::json_compact(second);
    // The saved row has no value, so only the label is left after the space. The labels also show
    // that the real statuses are compared, yellow with green, and not the "ignored" mark.
    EXPECT_EQ(second["changes"][0]["old"], " (Revisar)");
    EXPECT_EQ(second["changes"][0]["new"], "v (Bien)");
    // Whoever asked first (Inicio polls during the first pass), the checks page gets the same list
    // later, and so does the ignore toggle's answer; the file keeps the review alone.
    EXPECT_EQ(analysis_status(fixture.backend, fixture.setup, false)["changes"], second["changes"]);
    // The toggled id is not among the rows; the reply must carry the list of changes all the same.
    const Json toggled = api_checks_ignore(fixture.backend, fixture.setup, Json{{"id", "mpo"}});
    EXPECT_EQ(toggled["changes"], second["changes"]) << base::json_compact(toggled);
    EXPECT_EQ(testing::read_file(fixture.setup.saved_file()).find("changes"), std::string::npos);
    // A new pass replaces the result: what changed is no longer shown beside the one on the page,
    // and the new result is not compared again.
    fixture.checks_result = analysis_with(Json::array({row("hags", "red")}));
    // The forced pass answers as pending at once, without the previous rows.
    EXPECT_EQ(analysis_status(fixture.backend, fixture.setup, true)["pending"], true);
    // Has to hold whether the pass is still running or has just ended, so the test need not catch
    // it midway.
    EXPECT_FALSE(analysis_status(fixture.backend, fixture.setup, false).contains("changes"));
    wait_until_idle(*fixture.backend);
    const Json renewed = analysis_status(fixture.backend, fixture.setup, false);
    EXPECT_EQ(renewed["checks"][0]["status_orig"], "red");  // still ignored
    EXPECT_FALSE(renewed.contains("changes")) << base::json_compact(renewed);
  }
}

TEST(AnalysisStatus, TheReportReadsWhatChangedAndLeavesItForTheChecksPage) {
  AnalysisFixture fixture;
  *fixture.backend->saved_analysis.lock() = analysis_with(Json::array({row("hags", "red")}));
  *fixture.backend->analysis.lock() = analysis_with(Json::array({row("hags", "green")}));
  // Read twice, because a report that used up the changes would pass the first time and fail the
  // second.
  for (int i = 0; i < 2; ++i) {
    const Json read = analysis_status_for_report(fixture.backend, fixture.setup);
    ASSERT_TRUE(read.contains("changes")) << base::json_compact(read);
    EXPECT_EQ(read["changes"][0]["new"], "v (Bien)");
  }
  // The page's first look comes after both reports and must still get the list.
  const Json shown = analysis_status(fixture.backend, fixture.setup, false);
  ASSERT_TRUE(shown.contains("changes")) << base::json_compact(shown);
  EXPECT_EQ(shown["changes"][0]["old"], "v (Problema)");
  EXPECT_EQ(analysis_status(fixture.backend, fixture.setup, false)["changes"], shown["changes"]);
  EXPECT_EQ(analysis_status_for_report(fixture.backend, fixture.setup)["changes"], shown["changes"]);
}

// A pass started by a fix, a refresh or the saved file leaves the previous result on the page until
// it ends: this run's own when there is one with rows, else the saved one.
TEST(AnalysisStatus, ARunningAnalysisKeepsThePreviousResultOnThePage) {
  // What a failed pass leaves: an error and no rows. It is a result, yet it must not push out a
  // saved one that has rows.
  Json failed = analysis_with(Json::array());
  failed["error"] = "sin PowerShell";
  struct Case {
    const char* what;
    std::optional<Json> cached;
    std::optional<Json> saved;
    const char* shown;  // the id of the row shown, nullptr: none
  };
  // The last two cases differ only in whether this run's result has rows, which is what decides
  // between "run" and "saved".
  const Case cases[] = {
      {"nothing before", std::nullopt, std::nullopt, nullptr},
      {"saved only", std::nullopt, analysis_with(Json::array({row("saved", "red")})), "saved"},
      {"this run's", analysis_with(Json::array({row("run", "yellow")})),
       analysis_with(Json::array({row("saved", "red")})), "run"},
      {"this run's failed", failed, analysis_with(Json::array({row("saved", "red")})), "saved"},
  };
  for (const Case& c : cases) {
    AnalysisFixture fixture;
    if (c.cached) *fixture.backend->analysis.lock() = *c.cached;
    if (c.saved) *fixture.backend->saved_analysis.lock() = *c.saved;
    // Both ids are ignored although neither result was stored with the mark, so it has to be
    // applied when the status is read.
    fixture.setup.optimize.set(*fixture.backend, {{"ignored", Json::array({"saved", "run"})}});
    // Takes the running state by hand, and nothing in this test gives it back, so every status
    // below is read in the middle of a pass.
    ASSERT_TRUE(try_begin_analysis(*fixture.backend));
    const Json status = analysis_status(fixture.backend, fixture.setup, false);
    if (!c.shown) {
      // Compared as a whole, so with nothing to show the answer may hold no rows and no "cached"
      // key.
      EXPECT_EQ(status, Json({{"pending", true}, {"bg", false}, {"step", ""}})) << c.what;
      continue;
    }
    EXPECT_FALSE(status.contains("pending")) << c.what;
    EXPECT_EQ(status["bg"], true) << c.what;
    EXPECT_EQ(status["cached"], true) << c.what;
    EXPECT_EQ(status["step"], "") << c.what;
    EXPECT_EQ(status["checks"][0]["id"], c.shown) << c.what;
    EXPECT_EQ(status["checks"][0]["status"], "ignored") << c.what;  // the list as it stands now
    // The report waits for the pass instead.
    EXPECT_EQ(analysis_status_for_report(fixture.backend, fixture.setup)["pending"], true) << c.what;
  }
}

TEST(AnalysisStatus, ARunningAnalysisIsToldSlowAfterFortySeconds) {
  AnalysisFixture fixture;
  *fixture.backend->saved_analysis.lock() = analysis_with(Json::array({row("hags", "red")}));
  ASSERT_TRUE(try_begin_analysis(*fixture.backend));
  // Asking for a new pass while one is running does not start a second; it is noted in the rerun
  // flag checked next.
  EXPECT_EQ(analysis_status(fixture.backend, fixture.setup, true), Json({{"pending", true}}));
  EXPECT_TRUE(fixture.backend->worker.lock()->rerun);

  // Moves the start back 41 s, just past the limit of 40, so the test need not wait.
  fixture.backend->analysis_started.lock()->started =
      std::chrono::steady_clock::now() - std::chrono::seconds(41);
  // The page asks repeatedly during a slow pass: each answer must say it is slow, but the log may
  // note it only once.
  for (int i = 0; i < 2; ++i) {
    const Json slow = analysis_status(fixture.backend, fixture.setup, false);
    // Empty because no step was ever reported, so the key being present is what tells the page;
    // the log shows the same empty step between its quotes.
    EXPECT_EQ(slow["slow"], "");
    EXPECT_EQ(slow["bg"], false);
    EXPECT_EQ(slow["cached"], true);
    EXPECT_EQ(slow["checks"][0]["id"], "hags");
  }
  const std::string log = fixture.revision_log();
  EXPECT_NE(log.find("revisión lenta: 41 s en «»"), std::string::npos) << log;
  // The second search starts one character past the first hit, so npos means there is exactly one
  // such line.
  EXPECT_EQ(log.find("revisión lenta", log.find("revisión lenta") + 1), std::string::npos) << log;
}

// The DLSS row was built from the measurement held when the analysis ran; armed again since, nothing is
// measured and the row must not keep the discarded recommendation, whichever result is on the page.
TEST(AnalysisStatus, TheDlssRowFollowsTheMeasurementHeldNow) {
  // A row as an earlier pass would have left it, with the recommendation in three places: the
  // "rec" text, a sentence in the detail and the star in the item's label. All three have to go.
  Json dlss = row("nv_dlss_sr", "green", "Preset M  (configuración global)", "DLSS");
  dlss["rec"] = "Preset M (recomendado para tu PC)";
  dlss["detail"] = "Opcional: elige el preset en la lista. Medido en tu partida: 160 FPS. [valor leído: 0xd]";
  dlss["action"] =
      Json{{"type", "select"},
           {"items",
            Json::array({{{"id", "nv_dlss_sr_m"},
                          {"label", "Preset M · DLSS 4.5 (transformer 2.ª gen.) ★ recomendado para tu PC"},
                          {"sel", true},
                          {"confirm", "¿Cambiar?"}}})}};
  {
    // This state lives outside the fixture, so it is reset here and again at the end to keep the
    // tests apart. The inner block gives the lock back before analysis_status needs the state.
    auto state = gamesettings::dlss_state().lock();
    *state = gamesettings::DlssState{};
    state->gpu_name = "NVIDIA GeForce RTX 4070";
    // Armed with no measurement held, which is the case where the old recommendation has nothing
    // behind it.
    state->armed = true;
  }
  // Once with the result at rest and once during a pass, as the two answers are put together
  // differently.
  for (const bool running : {false, true}) {
    AnalysisFixture fixture;
    *fixture.backend->analysis.lock() = analysis_with(Json::array({dlss}));
    if (running) ASSERT_TRUE(try_begin_analysis(*fixture.backend));
    const Json shown = analysis_status(fixture.backend, fixture.setup, false)["checks"][0];
    EXPECT_EQ(shown["rec"], "E, J, K, M, L o Recomendado") << running;
    EXPECT_EQ(shown["action"]["items"][0]["label"], "Preset M · DLSS 4.5 (transformer 2.ª gen.)") << running;
    const std::string detail = shown["detail"].get<std::string>();
    EXPECT_EQ(detail.find("Medido en tu partida"), std::string::npos) << detail;
    EXPECT_NE(detail.find("Para que se te recomiende un preset"), std::string::npos) << detail;
    // The bracketed raw value must stay at the very end even though the sentence before it has
    // been replaced.
    EXPECT_TRUE(detail.ends_with(" [valor leído: 0xd]")) << detail;
    // Only the advice is rewritten; the preset read from the system is still true.
    EXPECT_EQ(shown["value"], dlss["value"]) << running;
  }
  *gamesettings::dlss_state().lock() = gamesettings::DlssState{};
}

TEST(AnalysisStatus, AFailedPassKeepsTheSavedResultForLater) {
  AnalysisFixture fixture;
  const Json saved = analysis_with(Json::array({row("hags", "red")}));
  *fixture.backend->saved_analysis.lock() = saved;
  Json failed = analysis_with(Json::array());
  failed["error"] = "sin PowerShell";
  *fixture.backend->analysis.lock() = failed;
  // A result without rows is not compared, or every saved row would be listed as gone. The saved
  // result also has to survive the call, so that a later good pass can be compared with it.
  EXPECT_FALSE(analysis_status(fixture.backend, fixture.setup, false).contains("changes"));
  EXPECT_EQ(fixture.backend->saved_analysis.snapshot(), saved);
}

// The engine and the plan read the facts of the last analysis from the live view: before this run's
// own pass ends they are the saved result's, then the fresh pass's.
TEST(AnalysisStatus, TheSavedFactsServeTheLiveViewUntilTheFreshPassEnds) {
  AnalysisFixture fixture;
  // Holds the pass inside the checks until the test has looked at the live view; without it the
  // fresh facts could arrive first.
  std::promise<void> release;
  // A shared future, because the lambda that captures it is stored in a std::function, which needs
  // a copyable target.
  std::shared_future<void> released = release.get_future().share();
  fixture.checks_result =
      Json{{"checks", Json::array({row("hags", "green")})}, {"info", Json{{"cpu", "nuevo"}}}};
  // The default stub would answer at once; this one waits for the release and then returns the
  // fresh facts.
  fixture.setup.run_system_checks = [&fixture, released](const Json&, const std::optional<std::string>&,
                                                         std::function<void(std::string_view)>) {
    released.wait();
    return fixture.checks_result;
  };
  const Json saved_info{{"cpu", "AMD Ryzen 7 7800X3D"}, {"game_monitor", Json{{"name", "\\\\.\\DISPLAY2"}}}};
  testing::write_file(
      fixture.setup.saved_file(),
      base::json_compact(Json{{"checks", Json::array({row("hags", "yellow")})}, {"info", saved_info}}));
  // The pass is now held at its wait, so the live view can only have these facts from the saved
  // file.
  EXPECT_EQ(analysis_status(fixture.backend, fixture.setup, false)["cached"], true);
  EXPECT_EQ(fixture.view->analysis_info.snapshot(), saved_info);
  release.set_value();
  wait_until_idle(*fixture.backend);
  // After the release the fresh facts replace the saved ones.
  EXPECT_EQ(fixture.view->analysis_info.snapshot()["cpu"], "nuevo");
}

// A pass that fails before this run has a result of its own leaves the saved review on the page.
TEST(AnalysisStatus, AFailedFirstPassKeepsTheSavedReviewShown) {
  AnalysisFixture fixture;
  fixture.setup.run_system_checks = [](const Json&, const std::optional<std::string>&,
                                       std::function<void(std::string_view)>) -> Json {
    // Thrown on the pass's own thread, where it has to be caught: an exception that escapes a
    // thread ends the whole program.
    throw std::runtime_error("sin WMI");
  };
  testing::write_file(fixture.setup.saved_file(),
                      base::json_compact(analysis_with(Json::array({row("hags", "red")}))));
  EXPECT_EQ(analysis_status(fixture.backend, fixture.setup, false)["cached"], true);
  wait_until_idle(*fixture.backend);
  const Json after = analysis_status(fixture.backend, fixture.setup, false);
  EXPECT_EQ(after["cached"], true) << base::json_compact(after);
  // False shows that the pass has ended and that the same saved rows are now shown at rest, not as
  // a stopgap.
  EXPECT_EQ(after["bg"], false);
  EXPECT_EQ(after["checks"][0]["status"], "red");
  EXPECT_NE(fixture.revision_log().find("revisión interrumpida: sin WMI"), std::string::npos);
}

TEST(AnalysisChanges, OnlyRealChangesAreListed) {
  // Each row stands for one case: "a" changes its value but not its status, "b" changes nothing,
  // the free disk space moves from 80 to 79 GB with the same status, and "gone" disappears.
  const Json previous =
      analysis_with(Json::array({row("a", "yellow", 1), row("b", "green", "x"),
                                 row("game_disk_free", "green", "80 GB"), row("gone", "red", 7)}));
  // Row "a" has lost its name here, so the expected "Nombre" can only come from the previous
  // result. "new" has no earlier row, and its value true must read as "Sí".
  const Json current =
      analysis_with(Json::array({row("a", "yellow", 2, ""), row("b", "green", "x"),
                                 row("game_disk_free", "green", "79 GB"), row("new", "manual", true)}));
  const Json changes = analysis_changes(previous, current);
  // The free space is not listed, since it shifts all the time and only its status tells anything.
  // A vanished row gets the status "gray", as it has none of its own any more.
  const Json expected = Json::array({
      Json{{"what", "Nombre"}, {"old", "1 (Revisar)"}, {"new", "2 (Revisar)"}, {"status", "yellow"}},
      Json{{"what", "Nombre"}, {"old", "7"}, {"new", "(ya no aplica)"}, {"status", "gray"}},
      Json{{"what", "Nombre"}, {"old", "—"}, {"new", "Sí (A mano)"}, {"status", "manual"}},
  });
  EXPECT_EQ(changes, expected) << base::json_compact(changes);
  EXPECT_EQ(status_label("ignored"), "Ignorado");
  // An unknown status is shown as it stands, while null gets a word of its own.
  EXPECT_EQ(status_label("otro"), "otro");
  EXPECT_EQ(status_label(nullptr), "desconocido");
}

TEST(ChecksIgnore, TheListAndTheSavedResultFollowTheToggle) {
  AnalysisFixture fixture;
  *fixture.backend->analysis.lock() =
      analysis_with(Json::array({row("hags", "yellow"), row("mpo", "green"), row("tpm", "red")}));

  // Without an id, or with an empty one, there is nothing to toggle and the reply is a bare
  // refusal.
  EXPECT_EQ(api_checks_ignore(fixture.backend, fixture.setup, Json{{"on", true}}), Json({{"ok", false}}));
  EXPECT_EQ(api_checks_ignore(fixture.backend, fixture.setup, Json{{"id", ""}}), Json({{"ok", false}}));

  // With no "on" in the request the row is set aside; the next request shows that the number 1
  // means the same.
  Json reply = api_checks_ignore(fixture.backend, fixture.setup, Json{{"id", "hags"}});
  EXPECT_EQ(reply["ok"], true);
  EXPECT_EQ(reply["checks"][0]["status"], "ignored");
  reply = api_checks_ignore(fixture.backend, fixture.setup, Json{{"id", "mpo"}, {"on", 1}});
  EXPECT_EQ(reply["checks"][1]["status"], "green");  // a green row is listed but not marked
  EXPECT_EQ(fixture.setup.optimize.ignored_ids(*fixture.backend), (std::vector<std::string>{"hags", "mpo"}));

  reply = api_checks_ignore(fixture.backend, fixture.setup, Json{{"id", "hags"}, {"on", false}});
  // The whole row is compared, so taking the mark away must also remove the kept original status.
  EXPECT_EQ(reply["checks"][0], row("hags", "yellow"));
  EXPECT_EQ(fixture.setup.optimize.ignored_ids(*fixture.backend), std::vector<std::string>{"mpo"});

  const std::optional<Json> saved = core::read_json_file(fixture.setup.saved_file());
  ASSERT_TRUE(saved);
  // The saved result follows the toggle too; otherwise the next start would show the row with its
  // old mark.
  EXPECT_EQ((*saved)["checks"][0], row("hags", "yellow"));
  const std::optional<Json> state = core::read_json_file(fixture.backend->optimize_path);
  ASSERT_TRUE(state);
  EXPECT_EQ((*state)["ignored"], Json::array({"mpo"}));

  // The disk does not take the list: the row is set aside until VQ Control closes, and the reply says so.
  std::filesystem::create_directories(core::staging_path(fixture.backend->optimize_path) / "x");
  // A folder with something in it now stands at the staging path, so the new list cannot be
  // written there and the save fails.
  reply = api_checks_ignore(fixture.backend, fixture.setup, Json{{"id", "tpm"}});
  EXPECT_EQ(reply["ok"], false);
  EXPECT_EQ(reply["msg"], "No se pudo guardar: VQ Control lo olvidará al cerrarse.");
  // The row is marked in spite of the failed save: the choice holds in memory, and only "ok" and
  // the message tell that it will not last.
  EXPECT_EQ(reply["checks"][2]["status"], "ignored");
}

}  // namespace
}  // namespace vq::analysis
