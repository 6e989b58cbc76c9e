// The fix API: the change point's title and label come from the check row (or the fixed MPO row), the
// processor name reaches the fix, and a fix that did not go through, or changed nothing, leaves no label.
#include "app/fix_routes.h"

#include <gtest/gtest.h>

#include <memory>

#include "backend_fixture.h"
#include "fixes/revert.h"

namespace vq::app::testing {
namespace {

using base::Json;

struct FixApi : ::testing::Test {
  FixApi()
      : changes(history::read_change_backup(fixture.folder.path() / "respaldo_cambios.json")),
        history(fixture.folder.path() / "historial_cambios.json", changes),
        context{history, changes, {}} {
    // Counts the analyses the fix starts; `analysis_starts` false stands for a system that would not
    // start the thread.
    context.services.start_analysis = [this] {
      ++analyses;
      return analysis_starts;
    };
  }
  Json points() { return history.document().snapshot()["events"]; }

  BackendFixture fixture;
  history::ChangeBackup changes;
  history::HistoryStore history;
  fixes::FixContext context;
  int analyses = 0;
  bool analysis_starts = true;
};

TEST(FixLabel, ValueAndRecommendationFollowTheName) {
  EXPECT_EQ(fix_label("Hilos", Json{{"value", "4"}, {"rec", 6}}), "Hilos: 4 → 6");
  EXPECT_EQ(fix_label("HAGS", Json{{"value", "Apagado"}, {"rec", ""}}), "HAGS");
  EXPECT_EQ(fix_label("HAGS", Json{{"value", "Apagado"}}), "HAGS");
  EXPECT_EQ(fix_label("Modo", Json{{"value", nullptr}, {"rec", "Activado"}}), "Modo: — → Activado");
  // A row that already shows the recommendation does not know the value before.
  EXPECT_EQ(fix_label("Modo", Json{{"value", "Activado"}, {"rec", "Activado"}}), "Modo → Activado");
}

TEST_F(FixApi, MpoUsesItsOwnRowAndAFailedFixLeavesNoPoint) {
  const Json done = api_fix(context, *fixture.backend, "mpo_off");
  EXPECT_EQ(done["ok"], true);
  ASSERT_EQ(points().size(), 1u);
  EXPECT_EQ(points()[0]["title"], "Corrección: MPO (Multiplane Overlay)");
  EXPECT_EQ(points()[0]["labels"], Json::array({"MPO (Multiplane Overlay): Encendido → Apagado"}));

  const Json unknown = api_fix(context, *fixture.backend, "no_existe");
  EXPECT_EQ(unknown["ok"], false);
  EXPECT_EQ(points().size(), 1u);
  EXPECT_EQ(analyses, 2);
  (void)fixes::revert_change_point(context, Json{{"point", 0}});
}

// "Already on" changes nothing: the history lists no change for it, while a fix that changed a value
// in the same run still gets its point.
TEST_F(FixApi, AFixThatChangedNothingLeavesNoPoint) {
  const Json already = api_fix(context, *fixture.backend, "msi_mode");
  EXPECT_EQ(already["ok"], true);
  EXPECT_TRUE(points().empty());
  EXPECT_EQ(api_fix(context, *fixture.backend, "mpo_off")["ok"], true);
  EXPECT_EQ(points().size(), 1u);
  (void)fixes::revert_change_point(context, Json{{"point", 0}});
}

// A fix whose new analysis cannot start says so: the list the page shows is still the one from before.
TEST_F(FixApi, AnAnalysisThatCannotStartIsToldBesideTheFixsOwnMessage) {
  const Json started = api_fix(context, *fixture.backend, "mpo_off");
  EXPECT_FALSE(started.contains("analysis_msg"));
  analysis_starts = false;
  const Json stale = api_fix(context, *fixture.backend, "mpo_on");
  EXPECT_EQ(stale["ok"], true);
  EXPECT_EQ(stale["analysis_msg"], fixes::kAnalysisNotStarted);
  EXPECT_EQ(analyses, 2);
  (void)fixes::revert_change_point(context, Json{{"point", 0}});
}

TEST_F(FixApi, TheRowOfTheLatestAnalysisNamesThePoint) {
  *fixture.backend->saved_analysis.lock() =
      Json{{"checks",
            Json::array({{{"id", "game_mode"}, {"name", "Modo juego"}, {"value", "Off"}, {"rec", "On"}}})}};
  EXPECT_EQ(find_check_row(*fixture.backend, "game_mode")["name"], "Modo juego");
  EXPECT_EQ(find_check_row(*fixture.backend, "otra"), Json::object());
  api_fix(context, *fixture.backend, "game_mode");
  EXPECT_EQ(points()[0]["title"], "Corrección: Modo juego");
  EXPECT_EQ(points()[0]["labels"][0], "Modo juego: Off → On");
  (void)fixes::revert_change_point(context, Json{{"point", 0}});
}

}  // namespace
}  // namespace vq::app::testing
