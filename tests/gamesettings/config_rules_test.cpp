/*
 * Pins the rule table for game config keys by id, order and pattern. A key is lower-cased and
 * searched with the compiled patterns, where pattern i belongs to rule i, so the two tables must
 * stay in step. Vendor filtering and the severity order of result rows are checked on small JSON
 * objects.
 */
#include "gamesettings/config_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "base/unicode.h"

namespace vq::gamesettings {
namespace {

using base::Json;

// The ids of every rule whose pattern covers the key.
std::vector<std::string> rules_covering(std::string_view key) {
  const std::string lower = base::to_lower_utf8(key);
  std::vector<std::string> ids;
  // Ids are collected in table order, and the comparisons below are on whole lists, so an extra
  // matching rule fails a case just as a missing one does.
  for (std::size_t i = 0; i < config_rules().size(); ++i) {
    if (compiled_rule_patterns()[i].found_in(lower)) ids.emplace_back(config_rules()[i].id);
  }
  return ids;
}

TEST(ConfigRules, TheTableIsCompleteAndItsIdsUnique) {
  std::set<std::string_view> ids;
  for (const ConfigRule& rule : config_rules()) {
    EXPECT_TRUE(ids.insert(rule.id).second) << rule.id;
    // The worker rule has no evaluator of its own, yet rule_evaluator must still hand back
    // something callable for it, which answers gray with an empty text.
    EXPECT_EQ(rule.evaluator == nullptr, rule.id == "worker") << rule.id;
  }
  EXPECT_EQ(compiled_rule_patterns().size(), 70u);
  EXPECT_EQ(config_rules().front().id, "worker");
  EXPECT_EQ(config_rules().back().id, "drive");
  EXPECT_EQ(rule_evaluator(config_rules().front())("x", {}), (RuleVerdict{"gray", ""}));
}

TEST(ConfigRules, PatternsCoverTheirKeys) {
  // Overlapping names must stay apart: DepthOfFieldQuality gives dofq alone, without dof, and an
  // unknown key gives an empty list.
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"NvidiaReflex", {"reflex"}},      {"ReflexMode", {"reflex"}}, {"DofWeaponDisable", {"dofdis"}},
      {"DepthOfFieldQuality", {"dofq"}}, {"DepthOfField", {"dof"}},  {"RendererWorkerCount", {"worker"}},
      {"VideoMemoryScale", {"vram"}},    {"MaxFpsInGame", {"fps"}},  {"SomethingElse", {}},
  };
  for (const auto& [key, ids] : cases) EXPECT_EQ(rules_covering(key), ids) << key;
}

TEST(ConfigRules, VendorRulesCountOnlyForTheirVendor) {
  const ConfigRule& antilag = config_rules()[2];
  ASSERT_EQ(antilag.id, "antilag");
  EXPECT_FALSE(rule_counts_for_vendor(antilag, *base::parse_json(R"({"vendor":"nvidia"})")));
  EXPECT_TRUE(rule_counts_for_vendor(antilag, *base::parse_json(R"({"vendor":"amd"})")));
  // An empty or absent vendor does not rule a vendor rule out; only a different, named vendor
  // does.
  EXPECT_TRUE(rule_counts_for_vendor(antilag, *base::parse_json(R"({"vendor":""})")));
  EXPECT_TRUE(rule_counts_for_vendor(antilag, Json::object()));
  EXPECT_TRUE(rule_counts_for_vendor(config_rules()[4], *base::parse_json(R"({"vendor":"nvidia"})")));
}

TEST(ConfigRules, FpsLimitPatterns) {
  EXPECT_TRUE(fps_limit_key_pattern().found_in("frameratelimit"));
  EXPECT_TRUE(in_game_fps_key_pattern().found_in("maxfps"));
  // The in-game pattern has to refuse the menu key although it contains "maxfps".
  EXPECT_FALSE(in_game_fps_key_pattern().found_in("maxfpsinmenu"));
  EXPECT_TRUE(menu_fps_key_pattern().found_in("maxfpsinmenu"));
  EXPECT_TRUE(background_fps_key_pattern().found_in("maxfpsoutoffocus"));
}

TEST(ConfigRules, RowsSortBySeverity) {
  std::vector<Json> rows;
  int order = 0;
  for (const char* status : {"gray", "green", "red", "manual", "yellow", "red"}) {
    rows.push_back(Json::object({{"status", status}, {"n", order++}}));
  }
  // A row that is not an object has no status and must sort behind the others, even manual.
  rows.push_back(Json(1));
  std::ranges::stable_sort(rows, severity_before);
  std::vector<std::string> seen;
  for (const Json& row : rows) seen.push_back(row.is_object() ? row["status"].get<std::string>() : "-");
  EXPECT_EQ(seen, (std::vector<std::string>{"red", "red", "yellow", "green", "gray", "manual", "-"}));
  // The two red rows were numbered 2 and 5; keeping that order shows that severity_before treats
  // equal statuses as equivalent.
  EXPECT_EQ(rows[0]["n"], 2);
  EXPECT_EQ(rows[1]["n"], 5);
}

}  // namespace
}  // namespace vq::gamesettings
