#include "core/random_token.h"

#include <gtest/gtest.h>

namespace vq::core {
namespace {

TEST(SessionToken, IsThirtyTwoLowerHexDigitsAndNewEachTime) {
  const std::string first = session_token();
  const std::string second = session_token();
  EXPECT_EQ(first.size(), 32u);
  EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(first, second);
}

}  // namespace
}  // namespace vq::core
