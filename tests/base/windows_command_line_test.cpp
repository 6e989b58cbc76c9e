/*
 * Checks how arguments are quoted for a Windows command line, where a backslash is special only
 * before a quote, and that joining and then splitting gives the same arguments back.
 */
#include "base/windows_command_line.h"

#include <gtest/gtest.h>

namespace vq::base {
namespace {

TEST(WindowsCommandLine, QuotesOnlyWhenNeeded) {
  EXPECT_EQ(quote_windows_argument("plain"), "plain");
  EXPECT_EQ(quote_windows_argument(""), "\"\"");
  EXPECT_EQ(quote_windows_argument("two words"), "\"two words\"");
  EXPECT_EQ(quote_windows_argument("plain", true), "\"plain\"");
}

TEST(WindowsCommandLine, EscapesInnerQuotesAndFinalBackslashes) {
  EXPECT_EQ(quote_windows_argument(R"(say "hi")"), R"("say \"hi\"")");
  // The last backslash is doubled, or it would escape the closing quote.
  EXPECT_EQ(quote_windows_argument(R"(C:\Program Files\)"), R"("C:\Program Files\\")");
  // Three backslashes: the one in the text doubled, and one more to escape the quote.
  EXPECT_EQ(quote_windows_argument(R"(a\"b)", true), R"("a\\\"b")");
  EXPECT_EQ(quote_windows_argument(R"(a\b)", true), R"("a\b")");
}

TEST(WindowsCommandLine, RoundTripsThroughTheRuntimeSplit) {
  const std::vector<std::string> cases[] = {
      {"--port", "8765"},
      {R"(C:\Program Files\VQ\)", R"(x"y)", "", "a b", R"(\\server\share\)"},
      {R"(\")", R"(\\")", "\t", R"(end\\)"},
  };
  for (const auto& arguments : cases) {
    EXPECT_EQ(split_windows_arguments(join_windows_arguments(arguments)), arguments);
  }
}

}  // namespace
}  // namespace vq::base
