#include "checks/checks_snapshot.h"

#include <gtest/gtest.h>

namespace vq::checks {
namespace {

using base::Json;

TEST(ChecksSnapshot, IndexesByIdTextWithDisplayValues) {
  for (const Json& nothing : {Json(nullptr), Json(false), Json::object(), Json{{"checks", Json::array()}}}) {
    EXPECT_TRUE(checks_snapshot(nothing).entries.empty()) << nothing.dump();
  }
  const Json analysis = {
      {"checks",
       Json::array({{{"id", "hags"}, {"name", "HAGS"}, {"value", 0}, {"status", "yellow"}},
                    {{"id", "mpo"}, {"name", "MPO"}, {"value", 3.0}, {"status", "green"}},
                    {{"id", 0}, {"name", "falsy id"}},
                    "not a row",
                    {{"id", 12}, {"value", true}},
                    {{"id", "hags"}, {"name", "HAGS 2"}, {"value", "Activado"}, {"status", "green"}}})}};
  const CheckIndex index = checks_snapshot(analysis);
  ASSERT_EQ(index.entries.size(), 3u);
  EXPECT_EQ(index.entries[0].first, "hags");
  EXPECT_EQ(index.entries[0].second, (Json{{"name", "HAGS 2"}, {"value", "Activado"}, {"status", "green"}}));
  EXPECT_EQ((*index.find("mpo"))["value"], "3.0");
  EXPECT_EQ(*index.find("12"), (Json{{"name", nullptr}, {"value", "Sí"}, {"status", nullptr}}));
  EXPECT_EQ(index.find("0"), nullptr);

  const CheckIndex falsy = checks_snapshot({{"checks", Json::array({{{"id", "a"}, {"value", nullptr}},
                                                                    {{"id", "b"}, {"value", false}},
                                                                    {{"id", "c"}, {"value", ""}},
                                                                    {{"id", "d"}, {"value", 0}}})}});
  for (const auto& [id, entry] : falsy.entries) EXPECT_EQ(entry["value"], "") << id;
}

}  // namespace
}  // namespace vq::checks
