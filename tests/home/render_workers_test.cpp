/*
 * Checks the card for the render thread count and the storing of the user's choice, with the game
 * file replaced by a small analysis in JSON. The card combines the worker's value and
 * recommendation, the range of the matching entry and the choice kept for that game. Picking a
 * value works from the same analysis and changes only the saved state, not the game file.
 */
#include "home/render_workers.h"

#include <gtest/gtest.h>

#include "checks/optimize_state.h"
#include "core/state_files.h"
#include "home_fixture.h"

namespace vq::home {
namespace {

using base::Json;
using testing::json;

// The value " 6.9 " has blanks and a fraction on purpose: the card has to show 6. The entry
// "Other" comes first with its own range, so taking the first entry instead of the matching one
// would give 3 to 4. A null `range` leaves the matching entry without one.
Json analysis_with(const char* range) {
  Json analysis = json(R"({"game": "vq", "path": "C:\\Juego\\settings.txt",
      "worker": {"key": "RendererWorkerCount", "value": " 6.9 ", "rec": "8", "detail": "d", "status": "yellow",
                 "ok_lo": 6, "ok_hi": 10, "why_short": "w"},
      "entries": [{"key": "Other", "uid": "o", "range": [3, 4]}, {"key": "RendererWorkerCount", "uid": "rwc"}]})");
  if (range) analysis["entries"][1]["range"] = json(range);
  return analysis;
}

TEST(RenderWorkers, RangeOfTheMatchingEntry) {
  struct Case {
    const char* range;
    std::int64_t low, high;
  };
  // Bounds lose their fraction, so 2.9 and 12.5 become 2 and 12. Each bound falls back on its own,
  // to 0 below and 16 above: "[4]" gives 4 to 16.
  const Case cases[] = {{nullptr, 0, 16}, {"[2.9, 12.5]", 2, 12},   {"[0.5, 1]", 0, 1},
                        {"[4]", 4, 16},   {"[\"a\", null]", 0, 16}, {"[]", 0, 16}};
  for (const Case& c : cases) {
    const RwcRange range = rwc_range(analysis_with(c.range));
    EXPECT_EQ(range.low, c.low) << (c.range ? c.range : "none");
    EXPECT_EQ(range.high, c.high) << (c.range ? c.range : "none");
  }
  EXPECT_EQ(rwc_range(json(R"({"worker": {"key": "x"}, "entries": [{"key": "y", "range": [5, 6]}]})")).low,
            0);
}

TEST(RenderWorkers, CardOfTheFileAndTheChoice) {
  const Json analysis = analysis_with("[1, 12]");
  // The choice is looked up by game, so 10 counts and the 3 of "other" does not. `change` is true
  // because the target 10 differs from the 6 in the file.
  const Json card = rwc_detail_of(analysis, json(R"({"vq": 10, "other": 3})"), true);
  EXPECT_EQ(card,
            json(R"({"has": true, "game": "vq", "file": "settings.txt", "value": 6, "rec": 8, "rec_txt": "8",
      "detail": "d", "status": "yellow", "min": 1, "max": 12, "ok_lo": 6, "ok_hi": 10, "why_short": "w",
      "choice": 10, "target": 10, "change": true, "game_running": true})"));
  // A choice outside the range is not used; the recommendation is the target.
  const Json out = rwc_detail_of(analysis, json(R"({"vq": 13})"), false);
  EXPECT_EQ(out["choice"], Json());
  EXPECT_EQ(out["target"], 8);
  // The check's own "Optimizar lo cambia a 8." holds only without a choice: with one, the card does
  // not say a count «Optimizar» will not write.
  Json told = analysis;
  told["worker"]["detail"] = "Con 6 sobran núcleos sin usar para el render. Optimizar lo cambia a 8.";
  EXPECT_EQ(rwc_detail_of(told, Json::object(), false)["detail"], told["worker"]["detail"]);
  EXPECT_EQ(rwc_detail_of(told, json(R"({"vq": 10})"), false)["detail"],
            "Con 6 sobran núcleos sin usar para el render.");
  // Without a worker key the card shrinks to three fields. The file name is the last part of the
  // path, with either kind of slash.
  EXPECT_EQ(rwc_detail_of(json(R"({"path": "a/b.txt", "worker": {}})"), Json::object(), false),
            json(R"({"has": false, "file": "b.txt", "game": null})"));
}

TEST(RenderWorkers, PickStoresClearsOrRefuses) {
  testing::HomeFixture fx;
  RwcSources sources;
  sources.game_config_context = [] { return analysis_with("[2, 12]"); };
  sources.is_game_running = [] { return false; };
  const Json picked = rwc_pick(*fx.backend, sources, json(R"({"value": 10})"));
  EXPECT_EQ(picked["ok"], true);
  EXPECT_EQ(picked["choice"], 10);
  EXPECT_EQ(checks::optimize_state_get(*fx.backend, "rwc_choice"), json(R"({"vq": 10})"));

  // 13 lies above the upper bound of 12, so it is refused and the earlier choice of 10 survives.
  EXPECT_EQ(rwc_pick(*fx.backend, sources, json(R"({"value": 13})")),
            json(R"({"ok": false, "msg": "RendererWorkerCount acepta de 2 a 12."})"));
  EXPECT_EQ(checks::optimize_state_get(*fx.backend, "rwc_choice"), json(R"({"vq": 10})"));

  // The recommended 8 needs no choice of its own, and a fraction, a missing value or a string is
  // no choice either: each one clears the entry and still answers ok. The choice is set again in
  // every round, so that each body has something to clear.
  for (const char* body : {R"({"value": 8})", R"({"value": 9.5})", R"({})", R"({"value": "9"})"}) {
    checks::optimize_state_set(*fx.backend, {{"rwc_choice", json(R"({"vq": 10})")}});
    EXPECT_EQ(rwc_pick(*fx.backend, sources, json(body))["ok"], true) << body;
    EXPECT_EQ(checks::optimize_state_get(*fx.backend, "rwc_choice"), Json::object()) << body;
  }
  // A choice the disk does not take holds until VQ Control closes, and the reply says so.
  std::filesystem::create_directories(core::staging_path(fx.backend->optimize_path) / "x");
  const Json unsaved = rwc_pick(*fx.backend, sources, json(R"({"value": 11})"));
  EXPECT_EQ(unsaved["ok"], false);
  EXPECT_EQ(unsaved["msg"], "No se pudo guardar: VQ Control lo olvidará al cerrarse.");
  EXPECT_EQ(unsaved["choice"], 11);
  std::filesystem::remove_all(core::staging_path(fx.backend->optimize_path));

  // With no analysis at all there is no setting to choose for, and the reply says so.
  sources.game_config_context = [] { return Json(); };
  EXPECT_EQ(rwc_pick(*fx.backend, sources, json(R"({"value": 4})"))["msg"],
            "No encontré RendererWorkerCount en el archivo del juego.");
}

}  // namespace
}  // namespace vq::home
