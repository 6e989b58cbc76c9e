/*
 * Checks the regular expression class: search gives a match with its groups, found_in a yes or no,
 * and replace_all a new text. Letters match by case unless the pattern starts with (?i).
 */
#include "base/pattern.h"

#include <gtest/gtest.h>

namespace vq::base {
namespace {

TEST(Pattern, FindsGroupsReplacesAndTakesInlineFlags) {
  const Pattern rtx(R"(rtx\s*(\d{2})(\d{2})\s*(ti\s*super|ti|super)?)");
  // The two pairs of digits split 4070 into 40 and 70. In the last group the longer "ti super"
  // must come before "ti", since the first alternative that fits wins and would otherwise stop at
  // "ti".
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
  // The replacement is put in as it is: "$1" is plain text here and does not stand for a group.
  EXPECT_EQ(Pattern("a").replace_all("banana", "$1"), "b$1n$1n$1");
}

// Outside texts are one value each, however many lines they hold: "^" and "$" stand for the ends of
// the whole text, never for a line's.
TEST(Pattern, AnchorsHoldTheWholeText) {
  const Pattern version(R"(^\d{3,5}$)");
  EXPECT_TRUE(version.found_in("3602"));
  // "3602\n" is the fine case: in several regex dialects "$" also matches just before a final line
  // end, and here it must not.
  for (const char* text : {"3602\n9999", "abc\n3602", "3602\n", "\n3602", "3602\r\nx"})
    EXPECT_FALSE(version.found_in(text)) << text;
  EXPECT_FALSE(Pattern("(?i)^vsync$|^maxfps$").found_in("x\nVSYNC"));
  // Only the first a stands at the start. Neither the line end nor the place where the last
  // replacement stopped counts as a new start.
  EXPECT_EQ(Pattern("^a").replace_all("ab\nab", "-"), "-b\nab");
}

}  // namespace
}  // namespace vq::base
