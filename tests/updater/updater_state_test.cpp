/*
 * Follows the updater's shared state from its creation through the actions a user can ask for.
 * make builds it over the temporary folder, where make_updater_state reads estado.json and
 * resultado.json, so a test has to write those before calling make. update_action then answers
 * with JSON and changes the fields, which are reached through a lock. Tests set the phase by hand
 * to imitate an updater at work, and as no update address is configured, a check that starts ends
 * in "error".
 */
#include "updater/updater_state.h"

#include <gtest/gtest.h>

#include "common/job_start.h"
#include "updater/update_action.h"
#include "updater/update_check.h"
#include "updater/update_install.h"
#include "updater/update_status.h"
#include "updater_fixture.h"

namespace vq::updater {
namespace {

using base::Json;
namespace fs = std::filesystem;

class UpdaterStateTest : public ProgramFolderTest {
 protected:
  // Only the page of the site is set, not an address to ask for updates. Here folder_ itself is
  // the program folder, so the updater's files go under its data folder.
  SharedUpdater make(std::optional<std::string> dry_run = std::nullopt) {
    UpdaterSetup setup;
    setup.program_folder = folder_;
    setup.version = "2.3.107";
    setup.view = std::make_shared<common::LiveView>(folder_ / "data" / "ajustes.json");
    setup.source.site_page = "https://example.invalid/";
    setup.dry_run_variable = std::move(dry_run);
    return make_updater_state(std::move(setup));
  }
};

TEST_F(UpdaterStateTest, ReadsSavedStateAndTakesTheInstallResultOnce) {
  // The "x" key is unknown to the updater: it is ignored on reading and gone once the state is
  // saved again.
  write(update_folder() / "estado.json", R"({"last_check":12.5,"latest":{"version":"2.3.108"},"x":1})");
  write(update_folder() / "resultado.json", R"({"ok":true,"version":"2.3.108"})");
  const SharedUpdater state = make();
  EXPECT_EQ(state->fields.lock()->last_check, 12.5);
  EXPECT_EQ(state->fields.lock()->latest["version"], "2.3.108");
  EXPECT_TRUE(state->fields.lock()->dismissed.is_null());
  EXPECT_EQ(update_status(*state)["result"]["ok"], true);
  EXPECT_FALSE(fs::exists(update_folder() / "resultado.json"));
  // The first state deleted the result file when it took it, so a second start has nothing to
  // report and the user sees each outcome once.
  EXPECT_TRUE(make()->result.is_null());

  save_update_state(*state);
  // A missing "dismissed" is written out as null, so the saved file has all three keys.
  EXPECT_EQ(read(update_folder() / "estado.json"),
            R"({"last_check":12.5,"latest":{"version":"2.3.108"},"dismissed":null})");
}

TEST_F(UpdaterStateTest, DamagedFilesGiveDefaults) {
  // One file is valid JSON of the wrong kind and the other does not parse; both lead to default
  // values. The unreadable result stays on disk, since a result is removed only when it is taken.
  write(update_folder() / "estado.json", "[1,2]");
  write(update_folder() / "resultado.json", "{roto");
  const SharedUpdater state = make();
  EXPECT_EQ(state->fields.lock()->last_check, 0);
  EXPECT_TRUE(state->result.is_null());
  EXPECT_TRUE(fs::exists(update_folder() / "resultado.json"));
}

TEST_F(UpdaterStateTest, RemovesTheDownloadAnExitCutShortAndKeepsThePackage) {
  write(update_folder() / "VQControl_v2.3.108.zip.part", "half");
  write(update_folder() / "VQControl_v2.3.107.zip", "whole");
  // The returned state is dropped at once, because the cleanup happens while it is being created.
  // The .part ending is what marks a download as incomplete; the whole package stays.
  make();
  EXPECT_FALSE(fs::exists(update_folder() / "VQControl_v2.3.108.zip.part"));
  EXPECT_TRUE(fs::exists(update_folder() / "VQControl_v2.3.107.zip"));
}

TEST_F(UpdaterStateTest, DryRunOnlyForExactlyOne) {
  EXPECT_TRUE(make("1")->dry_run);
  // A trailing space, a word or an empty value all leave the dry run off, just like a variable
  // that is not set.
  for (const char* value : {"1 ", "true", ""}) EXPECT_FALSE(make(value)->dry_run) << value;
  EXPECT_FALSE(make()->dry_run);
}

TEST_F(UpdaterStateTest, AutoStoresABooleanAndSaysSo) {
  const SharedUpdater state = make();
  // "on" is judged by truthiness, not by type: 0 turns the option off, the text "sí" turns it on,
  // and leaving it out turns it off. What gets stored in ajustes.json is a real boolean.
  Json reply = update_action(Json{{"action", "auto"}, {"on", 0}}, state);
  EXPECT_EQ(reply["msg2"], "Buscar actualizaciones al abrir: desactivado");
  EXPECT_EQ(reply["auto"], false);
  EXPECT_EQ(core::read_json_file(folder_ / "data" / "ajustes.json").value_or(Json())["update_check"], false);
  reply = update_action(Json{{"action", "auto"}, {"on", "sí"}}, state);
  EXPECT_EQ(reply["msg2"], "Buscar actualizaciones al abrir: activado");
  EXPECT_EQ(update_action(Json{{"action", "auto"}}, state)["auto"], false);
}

TEST_F(UpdaterStateTest, DismissTakesTheOfferedVersionOrNull) {
  const SharedUpdater state = make();
  EXPECT_TRUE(update_action(Json{{"action", "dismiss"}}, state)["dismissed"].is_null());
  // The lock is a temporary that ends with this statement, so update_action can take it on the
  // next line.
  state->fields.lock()->latest = Json{{"version", "2.3.108"}};
  EXPECT_EQ(update_action(Json{{"action", "dismiss"}}, state)["dismissed"], "2.3.108");
  EXPECT_EQ(core::read_json_file(update_folder() / "estado.json").value_or(Json())["dismissed"], "2.3.108");
}

TEST_F(UpdaterStateTest, InstallIsRefusedWithoutTheProgramFile) {
  const SharedUpdater state = make();
  state->fields.lock()->latest = Json{{"version", "2.3.108"}, {"signed", true}};
  const Json reply = update_action(Json{{"action", "install"}}, state);
  EXPECT_EQ(reply["ok"], false);
  // The status starts with current, phase, pct and msg, so index 3 shows that the refusal replaced
  // the existing msg instead of adding one at the end.
  EXPECT_EQ(std::distance(reply.begin(), reply.find("msg")), 3);
  EXPECT_EQ(reply["msg"], "Esta versión no se puede instalar desde la app: descárgala del sitio.");
  EXPECT_EQ(state->fields.lock()->phase, "idle");
}

TEST_F(UpdaterStateTest, InstallWhileBusyStartsNothing) {
  // The program file has to exist, or the install would be refused for its absence before the busy
  // phase mattered.
  write(folder_ / "vqcontrol.exe", "MZ");
  const SharedUpdater state = make();
  state->fields.lock()->latest = Json{{"version", "2.3.108"}, {"signed", true}};
  state->fields.lock()->phase = "verifying";
  // A second request during an install is not an error: it gets ok and the running work keeps its
  // phase.
  EXPECT_EQ(update_action(Json{{"action", "install"}}, state)["ok"], true);
  EXPECT_EQ(state->fields.lock()->phase, "verifying");
}

TEST_F(UpdaterStateTest, AnInstallOrCheckWhoseThreadCannotStartFailsAndLeavesNothingBusy) {
  write(folder_ / "vqcontrol.exe", "MZ");
  const SharedUpdater state = make();
  state->fields.lock()->latest = Json{{"version", "2.3.108"}, {"signed", true}};
  // Stands in for a system that cannot create a thread. The phase has to return to "idle"
  // afterwards, because one left busy would block later installs and checks; the "check" pass
  // already depends on what the "install" pass left.
  state->start_thread = [](const std::string&, std::function<void()>) { return false; };
  for (const std::string_view action : {"install", "check"}) {
    const Json reply = update_action(Json{{"action", action}}, state);
    EXPECT_EQ(reply["ok"], false) << action;
    EXPECT_EQ(reply["msg"], common::kJobNotStarted) << action;
    EXPECT_EQ(state->fields.lock()->phase, "idle") << action;
  }
  bool started = false;
  // The assignment also supplies the return value, true. The work passed in is never run, so the
  // install counts as started without downloading anything.
  state->start_thread = [&started](const std::string&, std::function<void()>) { return started = true; };
  EXPECT_EQ(update_action(Json{{"action", "install"}}, state)["ok"], true);
  EXPECT_TRUE(started);
}

// Without an address nothing is asked; the check says so and no check time is recorded.
TEST_F(UpdaterStateTest, CheckWithoutSourceSaysNoneIsSet) {
  const SharedUpdater state = make();
  // Called directly rather than through update_action, so the check has finished by the time the
  // fields are read.
  run_update_check(*state);
  const UpdaterFields fields = state->fields.snapshot();
  EXPECT_EQ(fields.phase, "error");
  EXPECT_EQ(fields.msg,
            "No se pudo buscar actualizaciones: no hay ninguna dirección de actualizaciones configurada");
  EXPECT_EQ(fields.last_check, 0);
}

// A check runs from every phase that is not a check or an install of its own, "available" included: after
// skipping a version the player looks for a newer one with the same button.
TEST_F(UpdaterStateTest, ACheckStartsUnlessOneOrAnInstallRuns) {
  for (const std::string phase :
       {"idle", "uptodate", "error", "available", "checking", "downloading", "verifying", "installing"}) {
    // Each phase gets a new state, so the error left by one pass cannot affect the next.
    const SharedUpdater state = make();
    state->fields.lock()->phase = phase;
    run_update_check(*state);
    const bool starts = phase == "idle" || phase == "uptodate" || phase == "error" || phase == "available";
    EXPECT_EQ(state->fields.snapshot().phase, starts ? "error" : phase)
        << phase;  // no source: the check fails
  }
}

// The offer kept in estado.json is not signed by anything in this run: the install must not download
// its address when the server cannot confirm it.
TEST_F(UpdaterStateTest, InstallNeverTrustsTheSavedOffer) {
  write(folder_ / "vqcontrol.exe", "MZ");
  const SharedUpdater state = make();
  state->fields.lock()->latest =
      Json{{"version", "2.3.108"}, {"signed", true}, {"url", "http://127.0.0.1:9/x.zip"}};
  state->fields.lock()->phase = "downloading";
  // Runs the install in the test's own thread, so it is over when the snapshot is taken. The saved
  // offer claims to be signed, but that flag alone must not be enough: without a source nothing
  // confirms it.
  install_update_thread(state);
  const UpdaterFields fields = state->fields.snapshot();
  EXPECT_EQ(fields.phase, "error");
  // Only the start of the message is compared, as the text after it is left open.
  EXPECT_EQ(fields.msg.rfind("No se pudo actualizar: no se pudo confirmar la versión firmada", 0), 0u)
      << fields.msg;
  EXPECT_FALSE(fs::exists(update_folder() / "VQControl_v2.3.108.zip.part"));
}

}  // namespace
}  // namespace vq::updater
