/*
 * Feeds hand-made matches, host answers and analyzer states to the view and checks the JSON that
 * comes out. Tests set the fake host's fields or append matches first and then call view(), which
 * reads the store and the host afresh, so one test can change a value and ask again. The layout
 * text and the ranking key are plain functions of a JSON object and are checked directly on their
 * edge cases.
 */
#include "matches/rwc_analysis.h"

#include <gtest/gtest.h>

#include "matches/rwc_comparison.h"
#include "store_fixture.h"

namespace vq::matches {
namespace {

using base::Json;
using testing::stored_match;

class RwcAnalysis : public testing::StoreTest {
 protected:
  // The lock lives until the function returns, so the document cannot change while the view is
  // built from it. A test has to let go of its own lock on main before calling this.
  Json view() {
    auto state = store().main.lock();
    return rwc_analysis_view(store(), *state);
  }
  // Appends without sorting, so a test adds its newest match first; the order of the calls decides
  // which matches count as recent.
  void add(double start, const Json& extra) {
    auto state = store().main.lock();
    state->document["matches"].push_back(stored_match(start, extra));  // oldest last
  }
};

TEST_F(RwcAnalysis, TheProcessorLayoutInWords) {
  // An empty topology gives null, while one that reports zero cores gives an empty text.
  EXPECT_TRUE(processor_layout_text(Json::object()).is_null());
  EXPECT_EQ(processor_layout_text({{"cores", 0}}), "");
  EXPECT_EQ(processor_layout_text({{"cores", 24},
                                   {"hybrid", true},
                                   {"p_cores", 8},
                                   {"e_cores", 16},
                                   {"threads", 32},
                                   {"p_threads", 16}}),
            "24 núcleos físicos (8 P-cores + 16 E-cores) · 32 hilos (16 en P-cores)");
  // Cores per CCD are derived: 16 / 2 = 8. A single CCD adds nothing to the text, as the next case
  // shows.
  EXPECT_EQ(processor_layout_text({{"cores", 16}, {"threads", 32}, {"ccds", 2}}),
            "16 núcleos físicos · 32 hilos · 2 CCD de 8 núcleos");
  EXPECT_EQ(processor_layout_text({{"cores", 16}, {"threads", 32}, {"ccds", 1}}),
            "16 núcleos físicos · 32 hilos");
}

TEST_F(RwcAnalysis, WithNothingKnownTheDefaultsShow) {
  // The fake host runs a game by default, and that would fill game_how and playing.
  host_->running = false;
  const Json v = view();
  EXPECT_EQ(v.begin().key(), "active");
  EXPECT_EQ(v["gid"], "bo7");
  EXPECT_EQ(v["game"], "Black Ops 7");
  EXPECT_EQ(v["game_how"], "");
  EXPECT_TRUE(v["file"].is_null());
  EXPECT_EQ(v["has_file"], false);
  EXPECT_TRUE(v["playing"].is_null());
  EXPECT_FALSE(v.contains("results"));
  // A game without any data keeps its row with every key present: the unknown values are null and
  // the range falls back to 0 to 16.
  EXPECT_EQ(v["manual"]["games"][1], (Json{{"id", "mw4"},
                                           {"name", "Modern Warfare 4"},
                                           {"has", false},
                                           {"found", false},
                                           {"file", nullptr},
                                           {"value", nullptr},
                                           {"status", nullptr},
                                           {"rec", nullptr},
                                           {"rec_n", nullptr},
                                           {"detail", nullptr},
                                           {"min", 0},
                                           {"max", 16}}));
}

TEST_F(RwcAnalysis, TheSettingsFileItsRangeAndTheRunningGame) {
  // The fake returns its analysis whatever arguments it gets, so the content of this context does
  // not shape the result.
  host_->info = Json{{"gc_ctx", {{"x", 1}}}};
  host_->analysis =
      Json{{"path", "C:\\Docs/players\\s.cod25.txt0"},
           {"worker", {{"key", "RendererWorkerCount"}, {"value", 6}, {"rec", " 6-8"}}},
           {"entries", Json::array({Json{{"key", "RendererWorkerCount"}, {"range", {2.9, 11.7}}}})}};
  const Json v = view();
  EXPECT_EQ(v["game_how"], "detectado: cod25-cod.exe está abierto");
  // The path mixes both kinds of slash; the name starts after the last separator of either kind.
  EXPECT_EQ(v["file"], "s.cod25.txt0");
  EXPECT_EQ(v["file_value"], 6);
  EXPECT_EQ(v["has_file"], true);
  EXPECT_EQ(v["playing"], "Black Ops 7");
  const Json& bo7 = v["manual"]["games"][0];
  // The recommendation " 6-8" yields its first number, 6, despite the leading space. The range 2.9
  // to 11.7 is cut to whole numbers, 2 and 11, not rounded to 3 and 12.
  EXPECT_EQ(bo7["rec_n"], 6);
  EXPECT_EQ(bo7["min"], 2);
  EXPECT_EQ(bo7["max"], 11);
  EXPECT_EQ(bo7["found"], true);
  EXPECT_EQ(v["manual"]["games"][1]["has"], false);  // that file belongs to the other game
}

TEST_F(RwcAnalysis, AFileWithoutTheSettingIsFoundButHasNone) {
  host_->info = Json{{"gc_ctx", {{"x", 1}}}};
  host_->analysis = Json{{"path", "C:\\Docs\\s.cod25.txt0"}, {"worker", nullptr}};
  const Json v = view();
  EXPECT_EQ(v["has_file"], false);
  EXPECT_EQ(v["file"], "s.cod25.txt0");
  const Json& bo7 = v["manual"]["games"][0];
  EXPECT_EQ(bo7["has"], false);
  EXPECT_EQ(bo7["found"], true);
  EXPECT_TRUE(bo7["file"].is_null());
}

TEST_F(RwcAnalysis, RecentMatchesHeldBackByTheCard) {
  host_->running = false;
  // The first three matches are at 75 or more, and the fourth at 10 does not undo that. Lowering
  // the second to 74 does, although the mean of the three stays above 75: (80 + 74 + 75) / 3 =
  // 76.3. So it is not a mean against 75 that decides.
  for (const double gpu : {80.0, 76.0, 75.0, 10.0}) add(100 - gpu, {{"gid", "bo7"}, {"gpu_lim", gpu}});
  EXPECT_EQ(view()["game_how"], "tu última partida analizada");
  EXPECT_EQ(view()["gpu_bound"], true);
  store().main.lock()->document["matches"][1]["gpu_lim"] = 74;
  EXPECT_EQ(view()["gpu_bound"], false);
}

TEST_F(RwcAnalysis, AnActiveAnalysisComparesTheCandidates) {
  // The last candidate is text on purpose: the match stored with "8" settles the number 8, while
  // the text "8" stays pending in its own type.
  store().analyzer.lock()->state =
      Json{{"active", true}, {"gid", "mw4"}, {"game", "Modern Warfare 4"}, {"cands", {4, 6, 8, "8"}}};
  const char* game = "Modern Warfare 4";
  add(10, {{"game", game},
           {"rwc", 6},
           {"low1", 100},
           {"hitch_min", 0},
           {"cpu_avg", 50},
           {"stut", 2},
           {"gpu_lim", 80}});
  // 6.2 is counted under 6, and the null stut does not exclude the match.
  add(9, {{"game", game}, {"rwc", 6.2}, {"low1", 60}, {"stut", nullptr}, {"gpu_lim", 70}});
  add(8, {{"game", game}, {"rwc", "8"}, {"low1", 102}, {"hitch_min", 0}, {"cpu_avg", 60}, {"gpu_lim", 90}});
  add(7, {{"game", game}, {"rwc", 6}, {"low1", 140}, {"stut", 4}});
  add(6, {{"game", game}, {"rwc", 6}, {"low1", 1}});  // beyond the three newest
  // A value that is no number joins no group, and the next match belongs to the other game, so 4
  // stays pending.
  add(5, {{"game", game}, {"rwc", "abc"}});
  add(4, {{"game", "Black Ops 7"}, {"rwc", 4}});
  const Json v = view();
  EXPECT_EQ(v["game_how"], "la versión que estás analizando");
  EXPECT_EQ(v["results"].begin().key(), "6");
  EXPECT_EQ(v["results"]["6"]["n"], 3);
  // The low1 values 100, 60 and 140 average 100; a fourth match with 1 would have pulled that to
  // 75.25.
  EXPECT_EQ(v["results"]["6"]["low1"], 100);
  EXPECT_EQ(v["results"]["6"]["stut"], 2);
  // The third match has no gpu_lim and is left out of this figure: (80 + 70) / 2 = 75.
  EXPECT_EQ(v["results"]["6"]["gpu_lim"], 75.0);
  EXPECT_EQ(v["results"]["8"]["when"], "w8");
  // 102 against 100 is a close call with equal hitches: the value using less processor wins.
  EXPECT_EQ(v["verdict"], (Json{{"best", 6}, {"close", true}, {"gpu_bound", true}, {"vs", 8}}));
  EXPECT_EQ(v["pending"], Json::array({4, "8"}));
  // The order of the keys is part of the result, so two positions are pinned, counted from 0.
  std::vector<std::string> keys;
  for (const auto& [key, value] : v.items()) keys.push_back(key);
  EXPECT_EQ(keys[5], "game_how");
  EXPECT_EQ(keys[12], "results");
}

TEST(RwcRankKey, TheHitchPenaltyIsCapped) {
  // A hitch_min of 0.4 costs 10 points, which is 25 per unit; 2 would cost 50, but 30 is the most
  // taken, so 100 becomes 70. The processor use is negated so that the lower use ranks higher when
  // the first numbers tie.
  EXPECT_EQ(rwc_rank_key({{"low1", 100}, {"hitch_min", 2}, {"cpu_avg", 40}}), std::make_pair(70.0, -40.0));
  EXPECT_DOUBLE_EQ(rwc_rank_key({{"low1", 100}, {"hitch_min", 0.4}}).first, 90.0);
  // Text in place of a number counts as 0, and -0.0 compares equal to 0.0.
  EXPECT_EQ(rwc_rank_key({{"low1", "x"}}), std::make_pair(0.0, -0.0));
}

}  // namespace
}  // namespace vq::matches
