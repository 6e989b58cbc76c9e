/*
 * Checks the ranking of configurations by the matches played with them, and the map filter and map
 * table it leans on. Matches are put into the store with a signature made from their
 * configuration; compare_configs then gathers those with the same signature into numbered groups,
 * averages their metrics, and returns scores, best values, a winner and lines of text. The tests
 * read both the figures and the wording, since the lines must agree with the groups they name.
 */
#include "matches/config_comparison.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "matches/map_table.h"
#include "store_fixture.h"

namespace vq::matches {
namespace {

using base::Json;
using testing::stored_match;

class ConfigComparison : public testing::StoreTest {
 protected:
  // A match of Black Ops 7 played with configuration `config`, newer than every one added before.
  void add(const Json& config, const Json& values) {
    auto state = store().main.lock();
    // The signature is the configuration's own JSON text, so matches added with equal
    // configurations fall into one group without any bookkeeping in the tests.
    const std::string fsig = "f" + base::json_compact(config);
    state->document["fconfigs"][fsig] = config;
    // The start rises by one with each match and the match goes to the front, which keeps the list
    // newest first as the comparison expects it.
    Json match = stored_match(next_start_++, values);
    match["fsig"] = fsig;
    state->document["matches"].insert(state->document["matches"].begin(), match);
  }
  Json compare(const Json& filter = "all") {
    auto state = store().main.lock();
    return compare_configs(*state, "Black Ops 7", filter);
  }
  std::vector<std::string> texts(const Json& comparison) {
    // Level and text are joined into one string, so that a line with the right words but the wrong
    // level fails too.
    std::vector<std::string> out;
    for (const Json& line : comparison["lines"])
      out.push_back(fmt::format("{}: {}", line["lvl"].get<std::string>(), line["text"].get<std::string>()));
    return out;
  }
  double next_start_ = 1000;
};

TEST_F(ConfigComparison, RanksTheConfigurationsAndExplainsWhy) {
  for (int i = 0; i < 3; ++i)
    add({{"RendererWorkerCount", 4}}, {{"low1", 100}, {"stab", 80}, {"hitch_min", 0.5}, {"fps_avg", 150}});
  for (int i = 0; i < 3; ++i)
    add({{"RendererWorkerCount", 6}}, {{"low1", 110}, {"stab", 80}, {"hitch_min", 0.2}, {"fps_avg", 140}});
  add({{"RendererWorkerCount", 8}}, {{"low1", 1}});  // one match: not a candidate beside groups of three
  const Json result = compare();
  ASSERT_EQ(result["groups"].size(), 3u);
  const Json& first = result["groups"][0];
  EXPECT_EQ(first["num"], 1);
  EXPECT_EQ(first["rwc"], 4);
  // Groups are numbered from the oldest configuration on, while the ids inside a group run from
  // the newest match to the oldest.
  EXPECT_EQ(first["ids"], Json::array({1002, 1001, 1000}));
  EXPECT_EQ(first["first"], "w1000");
  EXPECT_EQ(first["maps"], (Json{{"sin marcar", 3}}));
  EXPECT_EQ(first["low1_sd"], 0.0);
  EXPECT_EQ(first["score"], -18.4);
  EXPECT_EQ(result["groups"][1]["score"], -0.9);
  // Changes are told against the group before, here from 4 to 6 workers.
  EXPECT_EQ(result["groups"][1]["changes"], Json::array({Json::array({"RendererWorkerCount", 4, 6})}));
  EXPECT_FALSE(result["groups"][2].contains("score"));
  // Both groups average 80, so the best value names both. The winner's line still counts stability
  // among its strengths, but there is no line of its own for it, as there is no worse group to
  // name.
  EXPECT_EQ(result["best"]["stab"], (Json{{"value", 80.0}, {"nums", {1, 2}}}));
  EXPECT_FALSE(result["best"].contains("low01"));
  // The winner is given by its group number, not its index: 2 is groups[1].
  EXPECT_EQ(result["win"], 2);
  EXPECT_EQ(result["legacy"], 0);
  EXPECT_EQ(result["metrics"].size(), 14u);
  // The single match with a 1% low of 1 is not called the worst, because it is no candidate. It
  // does count among the 7 unmarked matches: 3 + 3 + 1.
  const std::vector<std::string> expected{
      "green: Mejor rendimiento: Configuración 2 (3 partidas) · la mejor en 1% low, Estabilidad, Tirones "
      "notorios/min. Diferencia con la segunda mejor (Configuración 1): clara · confianza clara.",
      "info: 1% low: mejor con la Configuración 2 (110) · la peor fue la 1 (100).",
      "info: Tirones notorios/min: mejor con la Configuración 2 (0.20) · la peor fue la 1 (0.50).",
      "info: FPS promedio: mejor con la Configuración 1 (150) · la peor fue la 2 (140).",
      "info: 7 partidas sin mapa marcado: márcalo para poder filtrar y comparar solo un mapa.",
  };
  EXPECT_EQ(texts(result), expected);
}

TEST_F(ConfigComparison, TwoSingleMatchConfigurationsGiveAPreliminaryRanking) {
  // With one match in each group neither is left out for being small. The 1% lows are equal, so
  // the first configuration leads by a tiny difference, and the differing maps and the frame
  // generation of one side each bring a warning.
  add({{"a", 1}}, {{"low1", 100}, {"map", "verdansk"}, {"framegen", true}});
  add({{"a", 2}}, {{"low1", 100}, {"map", "rebirth"}});
  const std::vector<std::string> lines = texts(compare());
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_NE(lines[0].find("Configuración 1 (1 partida) · la mejor en 1% low."), std::string::npos)
      << lines[0];
  EXPECT_NE(lines[0].find("muy pequeña · confianza preliminar"), std::string::npos);
  // rfind with position 0 can match only at the start, so these are prefix checks.
  EXPECT_EQ(lines[1].rfind("yellow: Juega al menos 3 partidas", 0), 0u);
  EXPECT_EQ(lines[2].rfind("yellow: Las configuraciones tienen mezclas de mapas", 0), 0u);
  EXPECT_EQ(lines[3].rfind("yellow: Algunas configuraciones tienen generación", 0), 0u);
}

TEST_F(ConfigComparison, OneConfigurationOrNoneGivesNoRanking) {
  // Comparing the JSON text also tells an empty list from an empty object and null from 0. The
  // metrics come from a second call, as they are listed even when there are no matches.
  EXPECT_EQ(base::json_compact(compare()), base::json_compact(Json{{"groups", Json::array()},
                                                                   {"best", Json::object()},
                                                                   {"win", nullptr},
                                                                   {"lines", Json::array()},
                                                                   {"legacy", 0},
                                                                   {"mapf", "all"},
                                                                   {"maps", Json::array()},
                                                                   {"metrics", compare()["metrics"]}}));
  add({{"a", 1}}, {{"low1", 90}, {"map", "zzz"}});
  add({{"a", 1}}, {{"low1", 95}});
  {
    // The inner block releases the lock before compare() takes it again.
    auto state = store().main.lock();
    state->document["matches"].push_back(stored_match(1, {{"map", "rebirth"}}));  // no configuration
  }
  const Json result = compare();
  EXPECT_EQ(result["legacy"], 1);
  // The values 90 and 95 have the mean 92.5 and each lies 2.5 away: the deviation divides by the
  // number of matches, not by one less, which would give about 3.5.
  EXPECT_EQ(result["groups"][0]["low1_sd"], 2.5);
  EXPECT_EQ(result["groups"][0]["maps"],
            (Json{{"null", 1}, {"sin marcar", 1}}));  // unknown to the table: counted as no known map
  // The match without a configuration joins no group, but its map is still offered for filtering.
  EXPECT_EQ(result["maps"],
            *base::parse_json(R"([{"id":"rebirth","name":"Rebirth Island"},{"id":"zzz","name":null}])"));
  ASSERT_EQ(result["lines"].size(), 1u);
  EXPECT_EQ(result["lines"][0]["text"].get<std::string>().rfind("Todas estas partidas usan la misma", 0), 0u);

  const Json filtered = compare("chico");
  // A filter that no match passes empties the group but does not remove it: its count is 0, its
  // averages are null and no lines are written.
  EXPECT_EQ(filtered["groups"][0]["n"], 0);
  EXPECT_TRUE(filtered["groups"][0]["low1"].is_null());
  EXPECT_TRUE(filtered["lines"].empty());
  EXPECT_EQ(filtered["mapf"], "chico");
}

TEST(MapFilter, SizesIdsAndUnmarkedMatches) {
  const auto passes = [](const Json& map, const Json& filter) {
    return passes_map_filter(Json{{"map", map}}, filter);
  };
  EXPECT_TRUE(passes("otro_chico", "chico"));
  EXPECT_TRUE(passes("rebirth", "chico"));
  EXPECT_TRUE(passes("chico", "chico"));
  // An id missing from the table has no size, so it passes neither as small nor by its name.
  EXPECT_FALSE(passes("unknown_id", "chico"));
  EXPECT_FALSE(passes("verdansk", "chico"));
  EXPECT_TRUE(passes(nullptr, "none"));
  EXPECT_FALSE(passes("verdansk", "none"));
  EXPECT_TRUE(passes("verdansk", "verdansk"));
  EXPECT_TRUE(passes("verdansk", ""));
  EXPECT_TRUE(passes("verdansk", 3));
  // A match that is not an object counts as one without a map.
  EXPECT_TRUE(passes_map_filter(5, "none"));
}

TEST(MapTable, TheMergedTableAndItsLabels) {
  std::vector<std::string> ids;
  for (const MapEntry& entry : map_table()) ids.emplace_back(entry.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"verdansk", "avalon", "havens_hollow", "rebirth", "fortunes_keep",
                                           "hajin", "zodiac", "vondel", "otro_grande", "otro_chico"}));
  // "chico" has a label although it is no row of the table, so labels cover more than the listed
  // ids.
  EXPECT_EQ(map_label("chico"), "Mapa chico");
  EXPECT_EQ(map_label("otro_chico"), "Otro mapa chico (Resurgence)");
  EXPECT_FALSE(map_label(3));
  EXPECT_EQ(map_size_class("hajin"), "grande");
  EXPECT_FALSE(map_size_class("Hajin"));
}

}  // namespace
}  // namespace vq::matches
