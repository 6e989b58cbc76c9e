/*
 * Checks the direct write of one render thread count to the game file, which is a change point of
 * its own. Settings and game state come from `sources`, writing and bookkeeping go through
 * `writer`, and the stubs log each step in `calls`. A request is refused before anything is opened
 * if the game runs or the value is out of range. After that the choice is stored and the file
 * written, and the change point is closed whether or not the write worked.
 */
#include "home/render_workers_write.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "checks/optimize_state.h"
#include "core/state_files.h"
#include "home_fixture.h"

namespace vq::home {
namespace {

using base::Json;
using testing::json;

struct RwcApplyTest : ::testing::Test {
  RwcApplyTest() {
    // The file holds 4, the recommendation is 8 and the range is 2 to 12. This context does not
    // follow a write, so it still says 4 afterwards.
    sources.game_config_context = [] {
      return json(R"({"game": "vq", "path": "C:\\Juego\\settings.txt",
          "worker": {"key": "RendererWorkerCount", "value": "4", "rec": "8"},
          "entries": [{"key": "RendererWorkerCount", "uid": "rwc", "range": [2, 12]}]})");
    };
    sources.is_game_running = [this] { return running; };
    writer.backup_folder = fx.folder / "respaldos_juego";
    writer.apply_edits = [this](const std::string& path, const Json& edits, const std::filesystem::path&,
                                const gamesettings::GameConfigBackupsMade& backups_made)
        -> base::Result<gamesettings::GameConfigEditDone> {
      gamesettings::GameConfigEditDone done;
      // A failing write counts as no changed line, so no backup is handed over for it.
      done.changed = write_error.empty() ? changed : 0;
      // As the writer does: the backups are handed over before the file is written.
      if (done.changed) {
        done.backups = json(R"([{"path": "p", "backup": "b"}])");
        backups_made(done.backups);
      }
      // Logged before the error is returned, so an attempted write can be seen even when it fails.
      calls.push_back("write " + path + " " + base::json_compact(edits));
      if (!write_error.empty()) return base::failure(write_error);
      return done;
    };
    writer.record_backups = [this](const Json& backups) {
      calls.push_back("backup " + base::json_compact(backups));
    };
    writer.begin_change = [this](std::string_view title, std::string_view source) {
      calls.push_back("begin " + std::string(title) + " " + std::string(source));
    };
    writer.add_label = [this](std::string_view label) { calls.push_back("label " + std::string(label)); };
    writer.commit_change = [this] { calls.push_back("commit"); };
    writer.refresh_green = [this] { calls.push_back("refresh"); };
  }

  testing::HomeFixture fx;
  RwcSources sources;
  RwcWriter writer;
  bool running = false;
  // Set to 0 for a writer that reports success without having found the line; `write_error` makes
  // it fail outright.
  std::size_t changed = 1;
  std::string write_error;
  std::vector<std::string> calls;
};

TEST_F(RwcApplyTest, WritesTheValueAsOneChangePoint) {
  // The reply shows 6 although the stubbed context still says 4, so the value comes from what was
  // written. Target and value are then equal, which makes `change` false.
  const Json reply = rwc_apply(*fx.backend, sources, writer, json(R"({"value": 6})"));
  EXPECT_EQ(reply["ok"], true);
  EXPECT_EQ(reply["value"], 6);
  EXPECT_EQ(reply["target"], 6);
  EXPECT_EQ(reply["change"], false);
  EXPECT_EQ(reply["msg"],
            "Listo: RendererWorkerCount = 6 guardado en settings.txt (sin tocar otros ajustes).");
  // One edit with the value as text, so no other line of the file is touched. The backup is
  // recorded before the write, and the refresh comes after the commit, unlike in the full plan.
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "begin Hilos de render → 6 correccion", R"(backup [{"path":"p","backup":"b"}])",
                       R"(write C:\Juego\settings.txt [{"uid":"rwc","to":"6"}])",
                       "label Juego · RendererWorkerCount → 6 (settings.txt)", "commit", "refresh"}));
  EXPECT_EQ(checks::optimize_state_get(*fx.backend, "rwc_choice"), json(R"({"vq": 6})"));
}

// The file takes the value, the disk does not take the choice: both are said, and the choice holds
// until VQ Control closes.
TEST_F(RwcApplyTest, AChoiceThatCannotBeSavedIsTold) {
  // Blocks the staging file of the saved state, not the game file, so the write succeeds and only
  // the choice is lost on disk. `ok` is false even though the message begins with the success.
  std::filesystem::create_directories(core::staging_path(fx.backend->optimize_path) / "x");
  const Json reply = rwc_apply(*fx.backend, sources, writer, json(R"({"value": 6})"));
  std::filesystem::remove_all(core::staging_path(fx.backend->optimize_path));
  EXPECT_EQ(reply["ok"], false);
  EXPECT_EQ(reply["msg"],
            "Listo: RendererWorkerCount = 6 guardado en settings.txt (sin tocar otros ajustes). Tu elección "
            "no se pudo guardar: VQ Control la olvidará al cerrarse.");
  EXPECT_EQ(checks::optimize_state_get(*fx.backend, "rwc_choice"), json(R"({"vq": 6})"));
}

TEST_F(RwcApplyTest, WithoutValueTheRecommendationIsWrittenAndNoChoiceKept) {
  // The recommended 8 is written, and no choice is stored for it, so a later recommendation is not
  // held back by an old pick.
  EXPECT_EQ(rwc_apply(*fx.backend, sources, writer, Json::object())["value"], 8);
  EXPECT_EQ(checks::optimize_state_get(*fx.backend, "rwc_choice"), Json::object());
}

TEST_F(RwcApplyTest, RefusalsAndFailedWrites) {
  running = true;
  EXPECT_EQ(rwc_apply(*fx.backend, sources, writer, json(R"({"value": 6})"))["msg"],
            "El juego está abierto: ciérralo primero para cambiar RendererWorkerCount (si no, el juego lo "
            "sobrescribe al salir).");
  running = false;
  EXPECT_EQ(rwc_apply(*fx.backend, sources, writer, json(R"({"value": 20})"))["msg"],
            "RendererWorkerCount acepta de 2 a 12.");
  // Both refusals come before the change point is opened: no begin, no backup and no write.
  EXPECT_TRUE(calls.empty());

  write_error = "archivo bloqueado";
  // The choice 6 is stored ahead of the write, so a file that cannot be written does not lose it.
  EXPECT_EQ(rwc_apply(*fx.backend, sources, writer, json(R"({"value": 6})")),
            json(R"({"ok": false, "msg": "No se pudo guardar RendererWorkerCount: archivo bloqueado"})"));
  EXPECT_EQ(checks::optimize_state_get(*fx.backend, "rwc_choice"), json(R"({"vq": 6})"));  // the choice stays

  // A write that matched no line is no success.
  write_error.clear();
  changed = 0;
  calls.clear();
  const Json unmatched = rwc_apply(*fx.backend, sources, writer, json(R"({"value": 7})"));
  EXPECT_EQ(unmatched["ok"], false);
  // The change point was already open when the write matched nothing, so it still has to be
  // closed; left open, it could take in later changes. The refresh is left out because no setting
  // changed.
  EXPECT_EQ(calls.back(), "commit");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "refresh"), 0);
}

}  // namespace
}  // namespace vq::home
