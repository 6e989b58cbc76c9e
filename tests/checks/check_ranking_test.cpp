#include "checks/check_ranking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "checks/check_profile.h"

namespace vq::checks {
namespace {

using base::Json;

Json row(std::string_view id, std::string_view status, Json rule = nullptr, Json action = nullptr) {
  Json out = {
      {"id", id}, {"cat", "Windows y modo juego"}, {"name", id}, {"status", status}, {"action", action}};
  if (!rule.is_null()) out["rule"] = rule;
  return out;
}

Json fix() { return {{"type", "fix"}, {"label", "Aplicar"}}; }
Json guide() { return {{"type", "guide"}, {"topic", "xmp"}}; }

TEST(CheckPriority, ClassesByIdThenRule) {
  struct Case {
    Json row;
    std::uint32_t priority;
  };
  const std::vector<Case> cases{
      {row("tpm", "red"), 4},
      {row("secure_boot", "green"), 4},
      {row("render_workers", "yellow"), 3},
      {row("refresh_", "yellow"), 3},
      {row("refresh_2", "yellow"), 3},
      {row("refresh", "yellow"), 1},
      {row("hags", "yellow", "vsync"), 3},  // the high rule is tested before the medium ids
      {row("hags", "yellow"), 2},
      {row("cfg_x", "yellow", "shadow"), 2},
      {row("cfg_x", "yellow", "nothing"), 1},
      {row("TPM", "red"), 1},
      {Json::array(), 1},
  };
  for (const Case& c : cases) EXPECT_EQ(check_priority(c.row), c.priority) << c.row.dump();
}

TEST(ManualCheck, ListedIdsManualStatusAndGuidingActionsWithoutRule) {
  EXPECT_TRUE(is_manual_check(row("ram_speed", "yellow", nullptr, fix())));
  EXPECT_TRUE(is_manual_check(row("whatever", "manual")));
  EXPECT_TRUE(is_manual_check(row("cfg_x", "red", nullptr, guide())));
  EXPECT_FALSE(is_manual_check(row("cfg_x", "red", "shadow", guide())));
  EXPECT_FALSE(is_manual_check(row("hags", "yellow", nullptr, fix())));
}

TEST(CheckRank, ClassThenRedThenHavingAnAction) {
  std::vector<Json> rows{row("a", "yellow"), row("b", "yellow", nullptr, fix()),
                         row("pcie", "yellow", nullptr, fix()), row("net_type", "red"), row("c", "yellow")};
  std::stable_sort(rows.begin(), rows.end(), check_rank_less);
  std::vector<std::string> order;
  for (const Json& r : rows) order.push_back(r["id"].get<std::string>());
  EXPECT_EQ(order, (std::vector<std::string>{"net_type", "pcie", "b", "a", "c"}));
}

TEST(HomeLists, ActionRowsAndAtMostSixManualItems) {
  Json rows =
      Json::array({row("hags", "yellow", nullptr, fix()), row("tpm", "red"),
                   row("mpo", "green", nullptr, fix()), row("core_isolation", "red", nullptr, guide())});
  Json bf6 = row("bf6:x", "red", nullptr, fix());
  bf6["cat"] = kCatBf6File;
  rows.push_back(bf6);
  for (int i = 0; i < 8; ++i) rows.push_back(row("m" + std::to_string(i), "yellow", nullptr, guide()));

  std::size_t next = 0;
  std::vector<std::string> actions;
  while (const Json* found = home_action_row(rows, next))
    actions.push_back((*found)["id"].get<std::string>());
  EXPECT_EQ(actions, std::vector<std::string>{"hags"});

  HomeManualItems manual(rows);
  std::vector<Json> items;
  while (auto item = manual.next()) items.push_back(*item);
  ASSERT_EQ(items.size(), 6u);
  EXPECT_EQ(items[0], (Json{{"id", "tpm"}, {"name", "tpm"}, {"action", nullptr}, {"status", "red"}}));
  EXPECT_EQ(items[1]["id"], "m0");  // core isolation is never listed, nor a row with a fix
}

TEST(HomeScore, CountsAndHeadlines) {
  const auto rows_of = [](int ready, int pending) {
    Json rows = Json::array();
    for (int i = 0; i < ready; ++i) rows.push_back(row("hags", "green", nullptr, fix()));
    for (int i = 0; i < pending; ++i) rows.push_back(row("hags", "yellow", nullptr, fix()));
    return rows;
  };
  struct Case {
    int ready, pending;
    std::int64_t score;
    std::string_view label;
  };
  const std::vector<Case> cases{
      {17, 3, 85, "Casi lista · faltan pocos ajustes"},
      {11, 2, 85, "Casi lista · faltan pocos ajustes"},
      {5, 1, 83, "Mejoras de software disponibles"},
      {1, 7, 13, "Mejoras de software disponibles"},
      {3, 0, 100, "Lista para competir"},
  };
  for (const Case& c : cases) {
    const Json score = home_score(rows_of(c.ready, c.pending));
    EXPECT_EQ(score["score"], c.score) << c.ready << "/" << c.pending;
    EXPECT_EQ(score["label"], c.label) << c.ready << "/" << c.pending;
  }

  Json rows =
      Json::array({row("tpm", "red"), row("ram_speed", "yellow"), row("hags", "ignored", nullptr, fix())});
  Json bf6 = row("bf6:x", "red", nullptr, fix());
  bf6["cat"] = kCatBf6File;
  rows.push_back(bf6);
  const Json score = home_score(rows);
  EXPECT_EQ(score, (Json{{"score", 100},
                         {"ready", 1},
                         {"total", 1},
                         {"pending", 0},
                         {"custom", 1},
                         {"hw_notes", 2},
                         {"req_missing", true},
                         {"label", "Optimizada a tu medida"},
                         {"level", "green"}}));
}

TEST(ResolveProfile, NamesAndOriginalJudgementsPutBack) {
  Json frl = row("nv_frl", "green");
  frl["orig"] = {{"status", "yellow"}, {"rec", "0"}, {"detail", "d"}};
  Json cap = row("cfg_cap", "green", "fps");
  cap["orig"] = "not an object";
  Json other = row("hags", "green");
  other["orig"] = {{"status", "red"}};
  Json rows = Json::array({frl, cap, other});

  EXPECT_EQ(resolve_profile(rows, "Streaming"), "competitivo");
  EXPECT_EQ(resolve_profile(rows, "equilibrado"), "equilibrado");
  EXPECT_EQ(rows[0]["status"], "yellow");
  EXPECT_EQ(rows[0]["rec"], "0");
  EXPECT_TRUE(rows[0]["action"].is_null());
  EXPECT_TRUE(rows[0].contains("orig"));
  EXPECT_TRUE(rows[1]["status"].is_null());
  EXPECT_EQ(rows[2]["status"], "green");
}

}  // namespace
}  // namespace vq::checks
