/*
 * Checks how findings are written and ranked, and the figures behind them. Findings are JSON
 * objects that push_finding appends to an array and sort_findings reorders in place. Background
 * figures take their own path: samples become one record per program, which are then sorted by
 * load or reduced to memory pairs.
 */
#include "verdict/finding.h"

#include <gtest/gtest.h>

namespace vq::verdict {
namespace {

using base::Json;

// A null sure leaves the key out altogether, so the ordering test can set a missing key beside a
// false one.
Json finding(const Json& level, const Json& sure, const std::string& title) {
  Json f{{"level", level}, {"title", title}};
  if (!sure.is_null()) f["sure"] = sure;
  return f;
}

TEST(Finding, IsWrittenWithItsKeysInOrder) {
  Json findings = Json::array();
  push_finding(findings, "yellow", "Tirones", "Tirones", "Detalle", {}, {"Cierra el navegador"}, false);
  std::vector<std::string> keys;
  for (const auto& [key, value] : findings[0].items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"level", "area", "title", "detail", "causes", "fixes", "sure"}));
  EXPECT_EQ(findings[0]["causes"], Json::array());
  EXPECT_EQ(findings[0]["fixes"], Json::array({"Cierra el navegador"}));
  EXPECT_EQ(findings[0]["sure"], false);
}

TEST(Finding, OrderIsSeverityThenSureThenAppendOrder) {
  Json findings = Json::array({finding("gray", true, "g"), finding("Red", true, "odd case"),
                               finding("yellow", false, "y unsure"), finding("yellow", true, "y sure"),
                               finding("red", true, "r1"), finding("yellow", nullptr, "y no sure"),
                               finding("red", true, "r2"), finding(7, true, "not a text"),
                               Json("not an object"), finding("green", true, "ok")});
  // Levels rank red, yellow, green, gray and must match exactly, so "Red", 7 and a bare string go
  // last but stay in the list. A missing sure ranks with false, and ties keep append order.
  sort_findings(findings);
  std::vector<std::string> titles;
  for (const Json& f : findings)
    titles.push_back(f.is_object() ? f["title"].get<std::string>() : f.get<std::string>());
  EXPECT_EQ(titles, (std::vector<std::string>{"r1", "r2", "y sure", "y unsure", "y no sure", "ok", "g",
                                              "odd case", "not a text", "not an object"}));
}

TEST(BackgroundRecords, AverageOverSamplesWithAListAndOrderByLoadThenMemory) {
  const Json samples = Json::array({
      Json{{"bg_top", Json::array({Json::array({"a.exe", 2.0, 100}), Json::array({"b.exe", 5.0, 400})})}},
      Json{{"bg_top", Json::array({Json::array({"c.exe", 4.0, 399.9}), Json::array({"a.exe", 2.0, 900})})}},
      Json{{"bg_top", Json::array()}},  // an empty list does not count
      Json{{"other", 1}},
  });
  // Two samples have a filled list, so sums are divided by 2: b.exe gives 5 / 2 = 2.5 although one
  // sample lacks it. The peak is the highest memory seen.
  std::vector<BackgroundRecord> records = background_records(samples);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].name, "a.exe");
  EXPECT_DOUBLE_EQ(records[0].load, 2.0);
  EXPECT_DOUBLE_EQ(records[0].peak, 900);
  sort_by_background_load(records);
  EXPECT_EQ(records[0].name, "b.exe");  // 2.5
  EXPECT_EQ(records[1].name, "a.exe");  // 2.0, seen first
  EXPECT_EQ(records[2].name, "c.exe");  // 2.0
  // Pairs go by peak memory, highest first, and 400 itself still counts.
  const auto memory = background_memory_pairs(records);
  ASSERT_EQ(memory.size(), 2u);  // 399.9 stays out
  EXPECT_EQ(memory[0], (std::pair<std::string, double>{"a.exe", 900}));
  EXPECT_EQ(memory[1], (std::pair<std::string, double>{"b.exe", 400}));
}

TEST(Median, OfOddEvenAndEmptyLists) {
  EXPECT_EQ(median_of({3, 1, 2}), 2);
  EXPECT_EQ(median_of({4, 1, 3, 2}), 2.5);
  EXPECT_FALSE(median_of({}));
  // NaN compares false with any number, which would break a plain sort, so it has to end up behind
  // the numbers.
  std::vector<double> with_nan{2, std::nan(""), 1};
  sort_for_median(with_nan);
  EXPECT_EQ(with_nan[0], 1);
  EXPECT_TRUE(std::isnan(with_nan[2]));
}

}  // namespace
}  // namespace vq::verdict
