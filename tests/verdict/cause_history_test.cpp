/*
 * Covers the short memory of stutter causes: how causes are stored and tallied into a block, which
 * readings go along as context, and how new stutter events get a probable cause. Attribution
 * writes to the same history that the tally reads, so the stored key and time are checked as well
 * as the returned text.
 */
#include "verdict/cause_history.h"

#include <gtest/gtest.h>

#include <limits>

namespace vq::verdict {
namespace {

using base::Json;

TEST(StutterCausesBlock, TalliesByCountKeepingFirstAppearanceAndNewestTexts) {
  CauseHistory history;
  remember_cause(history, {"wait", "w1", 100, "tw"});
  remember_cause(history, {"vram", "v1", 101, "tv1"});
  remember_cause(history, {"disk", "d1", 102, "td"});
  remember_cause(history, {"vram", "v2", 103, "tv2"});
  remember_cause(history, {"disk", "d2", 104, "td2"});
  // vram and disk tie at two; vram leads because it appeared first. The texts shown are those of
  // the latest entry for each key.
  const Json block = stutter_causes_block(history, 110);
  EXPECT_EQ(block, *base::parse_json(R"({"n": 5, "list": [
      {"key": "vram", "n": 2, "cause": "v2", "tip": "tv2"},
      {"key": "disk", "n": 2, "cause": "d2", "tip": "td2"},
      {"key": "wait", "n": 1, "cause": "w1", "tip": "tw"}]})"));
}

TEST(StutterCausesBlock, KeepsAtMostThreeHundredAndOnlyTheLastTenMinutes) {
  CauseHistory history;
  // This adds 301 entries at times 1000 to 1300. The oldest has a key of its own, so its absence
  // from the list proves that it was the one dropped.
  for (int i = 0; i <= 300; ++i) remember_cause(history, {i == 0 ? "first" : "wait", "c", 1000.0 + i, "t"});
  Json block = stutter_causes_block(history, 1400);
  EXPECT_EQ(block["n"], 300);
  ASSERT_EQ(block["list"].size(), 1u);
  EXPECT_EQ(block["list"][0]["key"], "wait");

  // 600 s after the newest stutter it is still counted; a moment later nothing is.
  EXPECT_EQ(stutter_causes_block(history, 1300 + 600)["n"], 1);
  EXPECT_EQ(stutter_causes_block(history, 1300 + 600.5), *base::parse_json(R"({"n": 0, "list": []})"));
}

TEST(CauseContext, CopiesFiniteReadingsAndNullsTheRest) {
  const Json summary{{"game_io_mbs", 41.5}, {"dl_mbs", "fast"}, {"vram_pct", 12}};
  // The reading game_io_mbs is stored under the shorter name game_io, and text in place of a
  // number becomes null.
  EXPECT_EQ(cause_context(summary, 3.25),
            *base::parse_json(R"({"game_io": 41.5, "dl_mbs": null, "vram_pct": 12, "dpc_pct": 3.25})"));
  EXPECT_EQ(cause_context(Json::object(), std::numeric_limits<double>::infinity()),
            *base::parse_json(R"({"game_io": null, "dl_mbs": null, "vram_pct": null, "dpc_pct": null})"));
}

TEST(AttributeTickStutters, PairsEventsWithDetailsByPosition) {
  CauseHistory history;
  const std::vector<frames::FrameEvent> events{{"hitch", "red", "Tirón de 120 ms (lo normal es 8.3 ms)"},
                                               {"hitch", "yellow", "Tirón de 40 ms (lo normal es 8.0 ms)"}};
  frames::HitchSample detail;
  detail.ft = 120;
  detail.baseline = 8.3;
  // The GPU was busy for 110 of the 120 ms, which points to the graphics card.
  detail.gb = 110;
  detail.time = 500;
  // One detail for two events: the first is paired with it and the second has none.
  const auto out = attribute_tick_stutters(history, events, {detail}, Json::object());
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].level, "red");
  EXPECT_EQ(out[0].text,
            "Tirón de 120 ms (lo normal es 8.3 ms) · causa probable: la tarjeta gráfica tardó en dibujar ese "
            "cuadro (escena pesada: humo, explosiones o muchos efectos)");
  EXPECT_EQ(out[1].text, "Tirón de 40 ms (lo normal es 8.0 ms)");  // no detail: no cause, not remembered
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history[0].key, "gpu_scene");
  // The stored time is the detail's own.
  EXPECT_EQ(history[0].t, 500);
}

}  // namespace
}  // namespace vq::verdict
