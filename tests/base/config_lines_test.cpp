/*
 * Checks the reader of settings lines, which is called repeatedly with one cursor and gives a name
 * and a value for each line that holds something.
 */
#include "base/config_lines.h"

#include <gtest/gtest.h>

#include <vector>

namespace vq::base {
namespace {

std::vector<ConfigLine> all_lines(std::string_view text) {
  std::vector<ConfigLine> lines;
  std::size_t cursor = 0;
  while (auto line = next_config_line(text, cursor)) lines.push_back(*line);
  // Once the text is used up, a further call must still give no line.
  EXPECT_FALSE(next_config_line(text, cursor));
  return lines;
}

TEST(ConfigLines, SplitsTheFirstWordFromTheTrimmedRest) {
  EXPECT_EQ(all_lines("Thread.ProcessorCount   8  \n"),
            (std::vector<ConfigLine>{{"Thread.ProcessorCount", "8"}}));
  // A lone word is kept with an empty value, and the last line needs no line break.
  EXPECT_EQ(all_lines("GstRender.Thread.MaxProcessorCount"),
            (std::vector<ConfigLine>{{"GstRender.Thread.MaxProcessorCount", ""}}));
}

TEST(ConfigLines, SkipsCommentsAndEmptyLines) {
  EXPECT_EQ(all_lines("// comment\n\n   \nGstRender.OverallGraphicsQuality 3"),
            (std::vector<ConfigLine>{{"GstRender.OverallGraphicsQuality", "3"}}));
  EXPECT_TRUE(all_lines("   # comment\r\n").empty());
  // A "#" starts a comment only at the beginning of a line, so this one belongs to the name.
  EXPECT_EQ(all_lines("a#b c\r\n"), (std::vector<ConfigLine>{{"a#b", "c"}}));
}

TEST(ConfigLines, TakesCrLfAndUnicodeWhiteSpace) {
  // The no-break space ends the name "b" and the ideographic space is trimmed from the end, while
  // the space inside "1 2" stays.
  EXPECT_EQ(all_lines("a\t1 2\r\nb\xC2\xA0 x \xE3\x80\x80\r\n"),
            (std::vector<ConfigLine>{{"a", "1 2"}, {"b", "x"}}));
}

TEST(ConfigLines, EmptyTextYieldsNothing) { EXPECT_TRUE(all_lines("").empty()); }

}  // namespace
}  // namespace vq::base
