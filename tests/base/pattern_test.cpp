#include "base/pattern.h"

#include <gtest/gtest.h>

namespace vq::base {
namespace {

TEST(Pattern, FindsGroupsReplacesAndTakesInlineFlags) {
  const Pattern rtx(R"(rtx\s*(\d{2})(\d{2})\s*(ti\s*super|ti|super)?)");
  const auto match = rtx.search("nvidia geforce rtx 4070 ti super");
  ASSERT_TRUE(match);
  EXPECT_EQ((*match)[1], "40");
  EXPECT_EQ((*match)[2], "70");
  EXPECT_EQ((*match)[3], "ti super");
  const auto plain = rtx.search("rtx 3060");
  ASSERT_TRUE(plain);
  EXPECT_FALSE((*plain)[3]) << "a group that took no part";
  EXPECT_FALSE(rtx.search("gtx 1080"));

  EXPECT_TRUE(Pattern("(?i)^vqtessane").found_in("VQTessane.exe"));
  EXPECT_FALSE(Pattern("^vqtessane").found_in("VQTessane.exe"));
  EXPECT_TRUE(Pattern(R"(\b\d{4,5}[a-z]*f\b)").found_in("intel core i5-12400f"));
  EXPECT_EQ(Pattern(R"(\((r|tm)\)|®|™)").replace_all("intel(r) core(tm) i7™", ""), "intel core i7");
  EXPECT_EQ(Pattern("a").replace_all("banana", "$1"), "b$1n$1n$1");
}

}  // namespace
}  // namespace vq::base
