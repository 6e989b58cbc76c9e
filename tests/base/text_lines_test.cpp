/*
 * Checks that lines_of cuts at line feeds alone, so that there is one piece more than there are
 * line feeds and a carriage return stays at the end of its piece.
 */
#include "base/text_lines.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace vq::base {
namespace {

using Lines = std::vector<std::string_view>;

TEST(TextLines, CutsAtEachLineFeedAndKeepsTheLastPiece) {
  const struct {
    std::string_view text;
    Lines lines;
  } cases[] = {
      {"", {""}}, {"a", {"a"}}, {"a\n", {"a", ""}}, {"a\r\nb", {"a\r", "b"}}, {"\n\nc\n", {"", "", "c", ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(lines_of(c.text), c.lines) << c.text;
}

}  // namespace
}  // namespace vq::base
