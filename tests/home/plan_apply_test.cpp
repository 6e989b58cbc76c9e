/*
 * Drives the whole-plan change and the re-apply of settings gone bad against stubs, and checks
 * both the reply and the order of the outside operations. The fixture fills one services object
 * with lambdas that read its fields when they are called, so a test changes a field, runs a change
 * and compares the `calls` log. Order carries the meaning: undo records and backups have to be
 * logged before the write they cover, between the begin and the commit of one change point. The
 * last test needs no fixture and works on a plain DLSS measurement state.
 */
#include "home/plan_apply.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "checks/optimize_state.h"
#include "core/state_files.h"
#include "home_fixture.h"

namespace vq::home {
namespace {

using base::Json;
using testing::json;

// Builds a check row whose action is an automatic fix. The name is "N " plus the id, so a fix of
// "a" answered with "hecho" shows up in labels and in `done` as "N a: hecho".
Json fix_row(const std::string& id, const std::string& status = "red",
             const char* cat = "Windows y modo juego") {
  return Json{{"id", id},     {"cat", cat}, {"name", "N " + id},          {"status", status},
              {"value", "a"}, {"rec", "b"}, {"action", {{"type", "fix"}}}};
}

// A plan of every kind: fixes, a guide, the driver's old limit, two game settings (one of them the
// render threads, one the upscaler mode) and two Windows tweaks. Every outside operation is logged.
struct PlanChangeTest : ::testing::Test {
  PlanChangeTest() {
    set_rows(Json::array({fix_row("a"), fix_row("b", "yellow"),
                          Json{{"id", "g"},
                               {"cat", "Red"},
                               {"name", "Guía"},
                               {"status", "red"},
                               {"rule", "x"},
                               {"action", {{"type", "guide"}}}}}));
    // A remembered driver limit, which puts the step `nv_frl` in the plan while the card is
    // nvidia. Tests watch this flag: it turns false once the limit is written as 0 and stays true
    // when the driver refuses or the step is not ticked.
    checks::optimize_state_set(*fx.backend, {{"frl_by_app", true}});

    PlanSources& plan = services.plan;
    plan.list_game_config_files = [this] { return Json{{"sel", sel}}; };
    plan.game_config_context = [] { return json(R"({"path": "C:\\Juego\\s.txt", "checks": []})"); };
    // Built anew on each call with lambdas that capture the fixture, so a test that sets `running`
    // or `game_plan` after construction still reaches the plan. Each path has itself as its one
    // variant, which keeps the expected edit line down to one path.
    plan.game_plan_sources = [this] {
      GamePlanSources g;
      g.config_file_variants = [](const std::string& path) { return std::vector<std::string>{path}; };
      g.build_game_config_plan = [this](const Json&, const Json&) { return game_plan; };
      g.is_game_running = [this] { return running; };
      return g;
    };
    plan.is_game_running = [this] { return running; };
    plan.slim_status = [](bool) { return json(R"({"items": [{"id": "t1"}, {"id": "t2"}], "uses": {}})"); };
    plan.slim_recommended_ids = [](const Json&, const Json&) { return std::vector<std::string>{"t1", "t2"}; };

    services.cpu_name = [] { return std::string("Ryzen 7"); };
    // A fix succeeds with "hecho" unless `fix_replies` holds an answer for its id. The CPU name
    // goes into the log line, so the expected "fix a Ryzen 7" also proves that `cpu_name` was
    // asked and its answer passed on.
    services.run_fix = [this](const std::string& id, const std::string& cpu) {
      log("fix " + id + " " + cpu);
      const auto found = fix_replies.find(id);
      return found != fix_replies.end() ? found->second : json(R"({"ok": true, "msg": "hecho"})");
    };
    services.apply_bf6 = [this](const std::vector<std::string>& ids,
                                const gamesettings::GameConfigBackupsMade& backups_made) {
      // As the writer does: each backup is handed over before its file is written.
      for (const Json& backup : bf6_backups) backups_made(Json::array({backup}));
      std::string line = "bf6";
      for (const std::string& id : ids) line += " " + id;
      // Logged after the backups went out, so a caller that records them at once leaves its
      // "backups" line before "bf6" in `calls`. A caller that waited for the return value would
      // leave them the other way round.
      log(line);
      return bf6;
    };
    services.set_driver_setting =
        [this](std::uint32_t sid, std::uint32_t value,
               const std::function<void(const Json&)>& before_write) -> base::Result<Json> {
      // The state before the write: 60 is the limit the driver is said to have had, while the
      // value asked for is 0. The same object goes to `before_write` and to the caller, so one
      // JSON text matches both the record and its retraction.
      const Json undo{{"sid", sid}, {"value", 60}, {"global_set", true}, {"app", nullptr}};
      // As the driver's writer does: the record is handed over before the write.
      before_write(undo);
      log("driver " + std::to_string(sid) + " " + std::to_string(value));
      // The refusal comes after both the record and the log line, so a failed write still shows as
      // "nv" and then "driver". That leaves the caller with a record of a change that did not
      // happen, which it has to take back.
      if (!driver_error.empty()) return base::failure(driver_error);
      return undo;
    };
    services.apply_edits = [this](const std::string& path, const Json& edits, const std::filesystem::path&,
                                  const gamesettings::GameConfigBackupsMade& backups_made)
        -> base::Result<gamesettings::GameConfigEditDone> {
      gamesettings::GameConfigEditDone done;
      // With `lines_changed` at 0 the writer returns success with no backups, not an error. The
      // caller has to look at the count to tell that nothing was written.
      done.changed = lines_changed;
      // As the writer does: the backups are handed over before the file is written.
      if (lines_changed) {
        done.backups = json(R"([{"path": "C:\\Juego\\s.txt", "backup": "bak"}])");
        backups_made(done.backups);
      }
      std::string line = "edit " + path;
      for (const Json& edit : edits) line += " " + edit["uid"].get<std::string>();
      log(line);
      return done;
    };
    services.upscaler_mode_written = [this] { log("dlss"); };
    services.switch_off_tweaks = [this](const std::vector<std::string>& ids) {
      std::string line = "tweaks";
      for (const std::string& id : ids) line += " " + id;
      log(line);
      // The two names are fixed whatever ids come in, so a run with one tweak would still report
      // "Uno, Dos". Tests of the selection therefore look at the logged ids and not at the reply.
      return TweaksOffOutcome{{"Uno", "Dos"}, tweak_errors};
    };
    services.record_backups = [this](const Json& backups) { log("backups " + base::json_compact(backups)); };
    services.record_driver_change = [this](const Json& records) { log("nv " + base::json_compact(records)); };
    services.retract_driver_change = [this](const Json& records) {
      log("retract nv " + base::json_compact(records));
    };
    services.begin_change = [this](std::string_view title, std::string_view source) {
      log("begin " + std::string(title) + " " + std::string(source));
    };
    services.add_label = [this](std::string_view label) { log("label " + std::string(label)); };
    services.commit_change = [this] { log("commit"); };
    services.refresh_green = [this] { log("refresh"); };
    // A fixed clock, so that `optimized_at` can be compared exactly.
    services.local_time = [] { return std::string("2026-12-29 10:00"); };
  }

  // Replaces the whole analysis, card included. The vendor goes back to nvidia on each call, so a
  // test that needs another card writes the analysis itself.
  void set_rows(const Json& rows) {
    *fx.backend->analysis.lock() = Json{{"checks", rows}, {"info", {{"gpu_vendor", "nvidia"}}}};
  }
  void log(std::string line) { calls.push_back(std::move(line)); }
  // Matches the start of a logged line, so "driver" finds a write whatever its setting and value,
  // and "edit" finds a write to any file.
  bool called(std::string_view prefix) const {
    return std::any_of(calls.begin(), calls.end(),
                       [&](const std::string& c) { return c.starts_with(prefix); });
  }
  Json state(const char* key) { return checks::optimize_state_get(*fx.backend, key); }

  testing::HomeFixture fx;
  PlanChangeServices services;
  std::string sel = "vq";
  // `rwc` is an ordinary line, while `up` and `fsr` carry the rules `upmode` and `fsrmode` that
  // mark a change of upscaler mode. Two such entries in one write make it possible to see that
  // `upscaler_mode_written` is called once per write and not once per entry.
  Json game_plan =
      json(R"j([{"uid": "rwc", "label": "Hilos de render (RendererWorkerCount)", "from": 4, "to": 8},
                            {"uid": "up", "label": "Modo DLSS", "from": "Calidad", "to": "Rendimiento", "rule": "upmode"},
                            {"uid": "fsr", "label": "Modo FSR", "from": 1, "to": 2, "rule": "fsrmode"}])j");
  std::map<std::string, Json> fix_replies;
  // Returned as it stands by the `apply_bf6` stub. `changed` and `error` can be set together, as
  // in a write that failed after it had begun.
  Bf6WriteOutcome bf6;
  Json bf6_backups = Json::array();  // handed over by the writer before it writes
  std::string driver_error;
  // The count the file writer claims to have changed, independent of how many edits it was given.
  // It equals the three entries of `game_plan` by default; 0 stands for a file in which no line
  // matched.
  std::size_t lines_changed = 3;
  std::vector<std::string> tweak_errors;
  bool running = false;
  std::vector<std::string> calls;
};

// The full log is compared, so a moved, missing or extra operation fails. The driver record
// precedes its write and the backup precedes the edit, which keeps an undo at hand if the write
// breaks off. Labels come together after the refresh and before the commit, in the order the steps
// ran.
TEST_F(PlanChangeTest, AnEmptyBodyAppliesTheWholePlanAsOneChangePoint) {
  const Json reply = optimize_apply(*fx.backend, services, Json::object());
  EXPECT_EQ(
      calls,
      (std::vector<std::string>{
          "begin Optimizar PC optimizar", "fix a Ryzen 7", "fix b Ryzen 7",
          R"(nv [{"sid":277041154,"value":60,"global_set":true,"app":null}])", "driver 277041154 0",
          R"(backups [{"path":"C:\\Juego\\s.txt","backup":"bak"}])", R"(edit C:\Juego\s.txt rwc up fsr)",
          "dlss",  // once, for two mode changes
          "tweaks t1 t2", "refresh", "label N a: hecho", "label N b: hecho",
          "label Quitar el tope de FPS anterior del driver", "label 3 ajustes del juego en s.txt",
          "label Windows ligero: 2 elementos desactivados (Uno, Dos)", "commit"}));
  // The count is of lines in `done`, not of single settings: two fixes, the driver limit, one line
  // for three game settings and one for two tweaks make 5. The guide has no automatic action, so
  // its name goes to `manual`.
  EXPECT_EQ(reply, json(R"j({"ok": true,
      "done": ["N a: hecho", "N b: hecho", "Quitar el tope de FPS anterior del driver",
               "3 ajustes del juego en s.txt", "Windows ligero: 2 elementos desactivados (Uno, Dos)"],
      "errors": [], "reboot": false, "manual": ["Guía"], "manual_how": [],
      "msg": "Listo: 5 cambios aplicados.", "skipped_game": null})j"));
  EXPECT_EQ(state("frl_by_app"), false);  // the limit written is 0
  EXPECT_EQ(state("profile"), "competitivo");
  EXPECT_EQ(state("optimized_at"), "2026-12-29 10:00");
}

// The changes are made; the disk not taking the record of the optimisation is told.
TEST_F(PlanChangeTest, AnOptimisationWhoseRecordCannotBeSavedSaysSo) {
  // A folder with a child stands where the staging file has to be created, so saving the state
  // fails while the changes themselves go through. It is removed again after the run.
  std::filesystem::create_directories(core::staging_path(fx.backend->optimize_path) / "x");
  const Json reply = optimize_apply(*fx.backend, services, Json::object());
  std::filesystem::remove_all(core::staging_path(fx.backend->optimize_path));
  // `ok` turns false although `errors` is empty: the failed save is told in `msg` alone. The date
  // below can still be read because the state in memory keeps it.
  EXPECT_EQ(reply["ok"], false);
  EXPECT_EQ(reply["errors"], Json::array());
  EXPECT_EQ(reply["msg"],
            "Listo: 5 cambios aplicados. No se pudo guardar la fecha de esta optimización: VQ Control la "
            "olvidará al cerrarse.");
  EXPECT_EQ(state("optimized_at"), "2026-12-29 10:00");
}

TEST_F(PlanChangeTest, OnlyTheTickedItemsAndEmptyListsSelectNothing) {
  // The number 7 and the unknown id "zz" are passed over without an error. `nv_frl` is not in
  // `step_ids`, so the driver is left alone and its flag stays true.
  Json reply =
      optimize_apply(*fx.backend, services,
                     json(R"({"step_ids": ["b", 7], "game_uids": ["rwc"], "slim_ids": ["t2", "zz"]})"));
  EXPECT_EQ(calls[1], "fix b Ryzen 7");
  EXPECT_FALSE(called("driver"));  // not ticked
  EXPECT_TRUE(called(R"(edit C:\Juego\s.txt rwc)"));
  // `rwc` carries no mode rule, so an edit of that line alone does not announce a new upscaler
  // mode.
  EXPECT_FALSE(called("dlss"));
  EXPECT_TRUE(called("tweaks t2"));
  EXPECT_EQ(state("frl_by_app"), true);

  calls.clear();
  // An empty list differs from a missing one: `{}` selects the whole plan, `[]` selects nothing.
  // The change point is still opened and committed, the run counts as successful, and the guide is
  // still listed for the user.
  reply = optimize_apply(*fx.backend, services, json(R"({"step_ids": [], "game_uids": [], "slim_ids": []})"));
  EXPECT_EQ(calls, (std::vector<std::string>{"begin Optimizar PC optimizar", "refresh", "commit"}));
  EXPECT_EQ(reply["ok"], true);
  EXPECT_EQ(reply["msg"], "Listo: 0 cambios aplicados.");
  EXPECT_EQ(reply["manual"], json(R"(["Guía"])"));
  EXPECT_EQ(state("frl_by_app"), true);
  EXPECT_EQ(state("optimized_at"), "2026-12-29 10:00");
}

TEST_F(PlanChangeTest, FailuresManualFixesAndRestart) {
  // Four fixes with four outcomes: refused, a reply without `ok`, done with a restart, and manual.
  // The reply without `ok` has to count as a failure, since nothing in it says the fix was made.
  set_rows(Json::array({fix_row("a"), fix_row("b"), fix_row("c"), fix_row("m")}));
  fix_replies["a"] = json(R"({"ok": false, "msg": "Sin permisos: abre VQ Control como administrador."})");
  fix_replies["b"] = json(R"({"msg": "sin ok"})");
  fix_replies["c"] = json(R"({"ok": true, "msg": "hecho", "reboot": true})");
  fix_replies["m"] = json(R"({"ok": true, "msg": "Hazlo en la BIOS", "manual": true, "reboot": true})");
  tweak_errors = {"Tres: acceso denegado"};
  const Json reply = optimize_apply(*fx.backend, services, json(R"({"game_uids": []})"));
  EXPECT_EQ(reply["ok"], false);
  EXPECT_EQ(reply["errors"], json(R"(["N a: Sin permisos: abre VQ Control como administrador.", "N b: sin ok",
                                      "Windows ligero · Tres: acceso denegado"])"));
  EXPECT_EQ(reply["manual"], json(R"(["N m"])"));
  EXPECT_EQ(reply["manual_how"], json(R"(["N m: Hazlo en la BIOS"])"));
  EXPECT_EQ(reply["reboot"], true);
  // Three done are the fix of `c`, the driver limit and the tweaks; three failed are `a`, `b` and
  // the tweak "Tres". The manual `m` is in neither count, even though its reply said `ok`.
  EXPECT_EQ(reply["msg"],
            "Listo: 3 cambios aplicados. 3 no se pudieron. Reinicia la PC para que todo tome efecto.");
}

// A write that matched no line of the file, or a driver that refused, is an error and changes no
// record: nothing is backed up, the driver's record made ahead is taken back, and its old limit
// stays remembered.
TEST_F(PlanChangeTest, NothingWrittenIsNeverReportedAsDone) {
  // Both writes go wrong in different ways: the file writer returns success with a count of 0, the
  // driver returns an error. `game_uids` is missing from the body, so the whole game plan is still
  // attempted.
  lines_changed = 0;
  driver_error = "NvAPI_DRS_SaveSettings devolvió -3";
  const Json reply =
      optimize_apply(*fx.backend, services, json(R"({"step_ids": ["nv_frl"], "slim_ids": []})"));
  EXPECT_EQ(reply["errors"],
            json(R"(["Quitar el tope de FPS anterior del driver: NvAPI_DRS_SaveSettings devolvió -3",
                     "Archivo del juego: ninguna línea del archivo coincidió con los ajustes"])"));
  EXPECT_EQ(reply["done"], Json::array());
  EXPECT_FALSE(called("backups"));
  const std::string record = R"([{"sid":277041154,"value":60,"global_set":true,"app":null}])";
  // Made once and taken back once with the same JSON. A record left standing would have a revert
  // write 60 over a setting that was not changed.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "nv " + record), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "retract nv " + record), 1);
  EXPECT_FALSE(called("dlss"));
  EXPECT_EQ(state("frl_by_app"), true);

  // Ticked with no limit to reset (another card), the record is cleared all the same.
  *fx.backend->analysis.lock() = Json{{"checks", Json::array()}, {"info", {{"gpu_vendor", "amd"}}}};
  calls.clear();
  (void)optimize_apply(*fx.backend, services, json(R"({"step_ids": ["nv_frl"]})"));
  // `driver_error` is still set, so a call to the driver would have failed and kept the flag. The
  // flag is cleared here without any write.
  EXPECT_FALSE(called("driver"));
  EXPECT_EQ(state("frl_by_app"), false);
}

TEST_F(PlanChangeTest, WhileTheGameRunsItsFileIsLeftAloneAndTheRestApplied) {
  // Skipping the file is no error: `ok` stays true and the reason goes to `skipped_game`, whose
  // count of 3 is the whole game plan. Fixes, driver and tweaks do not touch that file and go
  // ahead.
  running = true;
  const Json reply = optimize_apply(*fx.backend, services, Json::object());
  EXPECT_FALSE(called("edit"));
  EXPECT_TRUE(called("fix a"));
  EXPECT_TRUE(called("driver"));
  EXPECT_TRUE(called("tweaks"));
  EXPECT_EQ(reply["ok"], true);
  EXPECT_EQ(
      reply["skipped_game"],
      "RendererWorkerCount no se modifica con el juego en ejecución. No se cambió el archivo de "
      "configuración del juego (3 ajustes, incluido RendererWorkerCount) porque el juego está abierto: el "
      "juego lo sobrescribe al salir. Cierra el juego y vuelve a pulsar «Optimizar».");
}

TEST_F(PlanChangeTest, Battlefield6StepsGoToItsWriterOnce) {
  sel = "bf6";
  // The two ids that go on after "bf6" are gathered into one call of the writer, while the bare
  // "bf6" goes through `run_fix`. The writer runs first, so its line is the first in `done`.
  set_rows(Json::array({fix_row("bf6:Shadows", "red", "Battlefield 6 / REDSEC: archivo de configuración"),
                        fix_row("bf6_usercfg", "red", "Battlefield 6 / REDSEC: archivo de configuración"),
                        fix_row("bf6")}));
  bf6.changed = 2;
  bf6_backups = json(R"([{"path": "PROFSAVE_profile", "backup": "b1"}])");
  Json reply = optimize_apply(*fx.backend, services, json(R"({"slim_ids": []})"));
  EXPECT_EQ(calls[1], R"(backups [{"path":"PROFSAVE_profile","backup":"b1"}])");
  EXPECT_EQ(calls[2], "bf6 bf6:Shadows bf6_usercfg");
  EXPECT_EQ(calls[3], "fix bf6 Ryzen 7");  // three bytes: an ordinary fix
  EXPECT_EQ(reply["done"][0], "2 ajustes de Battlefield 6");

  // A failed write still records the files it backed up, so that the revert can put them back.
  calls.clear();
  // `changed` is still 2 from above, yet the error decides: the outcome is reported in `errors`.
  // The backups were handed over before the failure and so are recorded as in a good run.
  bf6.error = "archivo bloqueado";
  reply = optimize_apply(*fx.backend, services, json(R"({"slim_ids": []})"));
  EXPECT_EQ(calls[1], R"(backups [{"path":"PROFSAVE_profile","backup":"b1"}])");
  EXPECT_EQ(reply["errors"][0], "Battlefield 6: archivo bloqueado");
}

TEST_F(PlanChangeTest, ReapplyWritesWhatTurnedBadAgain) {
  // Before this run's review ends, what a patch undid is not known: nothing is done, and it says so.
  fx.backend->analysis.lock()->reset();
  const Json early = optimize_reapply_changed(*fx.backend, services);
  EXPECT_EQ(early["ok"], false);
  EXPECT_EQ(early["msg"],
            "La revisión de tu PC aún no terminó: pulsa «Reaplicar ajustes» otra vez cuando termine.");
  EXPECT_TRUE(calls.empty());

  // Nothing remembered as green: nothing to do, and no change point.
  set_rows(Json::array());
  EXPECT_EQ(
      optimize_reapply_changed(*fx.backend, services),
      json(R"({"ok": true, "done": [], "errors": [], "msg": "No había ajustes cambiados que reaplicar."})"));
  EXPECT_TRUE(calls.empty());

  // What was green at the last look. Of these only checks that are now worse are written again:
  // `a` as a fix, `render_workers` as the edit `rwc` and `cfg_up` as the edit `up`. `b` is still
  // green, `x` has no row, and `c` is red but was not remembered as green.
  checks::optimize_state_set(*fx.backend,
                             {{"green_ids", json(R"(["a", "b", "render_workers", "cfg_up", "x"])")}});
  set_rows(Json::array({fix_row("a"), fix_row("b", "green"), fix_row("c"),
                        Json{{"id", "render_workers"}, {"status", "yellow"}},
                        Json{{"id", "cfg_up"}, {"status", "red"}}}));
  fix_replies["a"] = json(R"({"ok": true, "msg": "hecho", "reboot": true})");
  running = true;  // written all the same
  // The label says 2 because two edits were sent, although the stub claims 3 changed lines. The
  // message also says 2, but there it counts the lines of `done`: one fix and one file write.
  // Unlike the full plan, the labels come before the refresh, and no new upscaler mode is
  // announced.
  const Json reply = optimize_reapply_changed(*fx.backend, services);
  EXPECT_EQ(calls,
            (std::vector<std::string>{
                "begin Reaplicar ajustes tras parche optimizar", "fix a Ryzen 7",
                R"(backups [{"path":"C:\\Juego\\s.txt","backup":"bak"}])", R"(edit C:\Juego\s.txt rwc up)",
                "label N a: hecho", "label 2 ajustes del juego reaplicados en s.txt", "refresh", "commit"}));
  EXPECT_EQ(reply, json(R"({"ok": true, "done": ["N a: hecho", "2 ajustes del juego reaplicados en s.txt"],
      "errors": [], "reboot": true,
      "msg": "Listo: 2 ajustes cambiados se reaplicaron. Reinicia la PC para que todo tome efecto."})"));

  // A write that matched nothing is an error here too.
  calls.clear();
  lines_changed = 0;
  fix_replies["a"] = json(R"({"ok": true, "msg": "x", "manual": true})");  // passed over in silence
  // The manual `a` adds to neither count, and the unmatched file write is the one failure.
  EXPECT_EQ(optimize_reapply_changed(*fx.backend, services)["msg"],
            "Listo: 0 ajustes cambiados se reaplicaron. 1 no se pudo.");
  EXPECT_FALSE(called("backups"));
}

TEST_F(PlanChangeTest, ReapplyOfOnlyManualChecksDropsItsChangePoint) {
  checks::optimize_state_set(*fx.backend, {{"green_ids", json(R"(["tpm"])")}});
  // The row has no action, so there is nothing to run. The change point has already been opened by
  // then and has to be closed, with no label or backup in between and no refresh.
  set_rows(Json::array({Json{{"id", "tpm"}, {"status", "red"}}}));
  EXPECT_EQ(optimize_reapply_changed(*fx.backend, services)["msg"],
            "Los elementos cambiados requieren revisión manual (no son automáticos).");
  EXPECT_EQ(calls, (std::vector<std::string>{"begin Reaplicar ajustes tras parche optimizar", "commit"}));
}

TEST(RearmDlss, ANewModeArmsOneMoreMeasurement) {
  gamesettings::DlssState state;
  EXPECT_FALSE(rearm_dlss_after_mode_change(state));  // nothing measured: nothing to follow

  // One stored measurement is enough to make the state worth following. The other fields are set
  // to values a finished or failing series could leave, so that each reset below can be seen.
  state.meas['K'] = gamesettings::PresetMeasurement{};
  state.auto_left = 2;
  state.fails = 3;
  state.started = true;
  EXPECT_TRUE(rearm_dlss_after_mode_change(state));
  // Set to one, not counted up: 2 becomes 1, so a single measurement follows the change. The old
  // results are dropped with it, since they belong to the former mode.
  EXPECT_EQ(state.auto_left, 1);
  EXPECT_TRUE(state.meas.empty());
  EXPECT_TRUE(state.armed && state.verify);
  EXPECT_EQ(state.fails, 0);
  EXPECT_FALSE(state.started);

  // Already armed: left as it is.
  state.meas['K'] = gamesettings::PresetMeasurement{};
  // The result is true again, but the reset is not repeated. Otherwise a second mode change would
  // throw away a measurement taken since the state was armed.
  EXPECT_TRUE(rearm_dlss_after_mode_change(state));
  EXPECT_EQ(state.auto_left, 1);
  EXPECT_FALSE(state.meas.empty());
}

}  // namespace
}  // namespace vq::home
