/*
 * Checks that only a count of 1 takes the singular text. The cases 11 and 21 show that the last
 * digit does not decide.
 */
#include "base/counted_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace vq::base {
namespace {

TEST(CountedText, OneReadsInTheSingularAndEveryOtherCountInThePlural) {
  const struct {
    std::uint64_t count;
    std::string text;
  } cases[] = {
      {0, "0 carpetas"}, {1, "1 carpeta"}, {2, "2 carpetas"}, {11, "11 carpetas"}, {21, "21 carpetas"}};
  for (const auto& c : cases) EXPECT_EQ(counted_text(c.count, "1 carpeta", "{} carpetas"), c.text) << c.count;
}

}  // namespace
}  // namespace vq::base
