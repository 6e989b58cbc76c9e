/*
 * Checks which rows optimize_rows keeps and how it orders them, using hand-built rows. Six rows go
 * in and three come out, so filtering and ordering show in one result. The comparator is then run
 * alone through a stable sort, where ties keep their input order.
 */
#include "checks/optimize_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vq::checks {
namespace {

using base::Json;

// The id doubles as the name, and the null action makes the row a manual one. Tests overwrite
// single fields afterwards to build the other kinds.
Json row(std::string_view id, std::string_view status, std::string_view cat = "Red") {
  return {{"id", id}, {"cat", cat}, {"name", id}, {"status", status}, {"value", "v"}, {"action", nullptr}};
}

TEST(OptimizeRows, IgnoredIdsAreTheTextsOfTheList) {
  EXPECT_EQ(ignored_ids_of(Json::array({"hags", 5, "mpo"})), (std::vector<std::string>{"hags", "mpo"}));
  EXPECT_TRUE(ignored_ids_of(Json{{"hags", true}}).empty());
}

TEST(OptimizeRows, ManualFailingRowsByPriorityThenRed) {
  Json automatic = row("hags", "red");
  automatic["action"] = {{"type", "fix"}};
  Json no_rec = row("ram_total", "red");     // class 2
  Json later = row("pagefile", "red");       // class 2
  Json higher = row("ram_speed", "yellow");  // class 3
  Json bf6 = row("bf6_manual", "red", "Battlefield 6 / REDSEC: archivo de configuración");
  bf6["status"] = "manual";
  const Json rows = Json::array({automatic, no_rec, later, higher, bf6, row("tpm", "green")});
  // Class outranks colour: yellow ram_speed (class 3) comes before red ram_total (class 2). The
  // two red class 2 rows keep their input order.
  const std::vector<Json> out = optimize_rows(rows);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0]["id"], "ram_speed");
  EXPECT_EQ(out[1]["id"], "ram_total");
  EXPECT_EQ(out[2]["id"], "pagefile");
  std::vector<std::string> keys;
  // The input rows have neither rec nor detail, so this also shows that output rows are rebuilt
  // with a fixed key order.
  for (const auto& [key, value] : out[1].items()) keys.push_back(key);
  EXPECT_EQ(keys,
            (std::vector<std::string>{"id", "cat", "name", "value", "rec", "detail", "status", "action"}));
  EXPECT_TRUE(out[1]["rec"].is_null());

  std::vector<Json> sorted{row("hags", "yellow"), row("tpm", "yellow"), row("tpm", "red")};
  sorted[0]["id"] = "pagefile";
  std::stable_sort(sorted.begin(), sorted.end(), optimize_row_order);
  EXPECT_EQ(sorted[0]["status"], "red");
  EXPECT_EQ(sorted[1]["status"], "yellow");
  EXPECT_EQ(sorted[2]["id"], "pagefile");
}

}  // namespace
}  // namespace vq::checks
