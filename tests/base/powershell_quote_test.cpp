#include "base/powershell_quote.h"

#include <gtest/gtest.h>

namespace vq::base {
namespace {

TEST(PowerShellQuote, DoublesTheApostrophe) {
  EXPECT_EQ(powershell_escape(R"(C:\Games\Bob's\Prog)"), R"(C:\Games\Bob''s\Prog)");
  EXPECT_EQ(powershell_quote("it's"), "'it''s'");
  EXPECT_EQ(powershell_quote(""), "''");
}

TEST(PowerShellQuote, DoublesTheFourCurlySingleQuotesToo) {
  // U+2018, U+2019, U+201A, U+201B: PowerShell ends a single-quoted string at each of them.
  EXPECT_EQ(powershell_escape("a\u2018b\u2019c\u201Ad\u201Be"),
            "a\u2018\u2018b\u2019\u2019c\u201A\u201Ad\u201B\u201Be");
  // The double quotation marks U+201C and U+201D are not single quotes.
  EXPECT_EQ(powershell_escape("\u201C\u201D"), "\u201C\u201D");
}

TEST(PowerShellQuote, LeavesOtherTextAlone) {
  EXPECT_EQ(powershell_escape("Año € \"x\" $env:USERNAME"), "Año € \"x\" $env:USERNAME");
}

}  // namespace
}  // namespace vq::base
