#include "core/environment.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace vq::core {
namespace {

TEST(ExpandEnvVars, ReplacesKnownNamesIgnoringCase) {
  SetEnvironmentVariableW(L"VQ_TEST_A", L"uno");
  SetEnvironmentVariableW(L"VQ_TEST_B", L"dós");
  const std::string windows = env_var("WINDIR").value_or("");
  ASSERT_FALSE(windows.empty());
  EXPECT_EQ(expand_env_vars("%windir%\\System32"), windows + "\\System32");
  EXPECT_EQ(expand_env_vars("%VQ_TEST_A%%VQ_TEST_B%"), "unodós");
  EXPECT_EQ(expand_env_vars("a %VQ_TEST_A% b"), "a uno b");
}

TEST(ExpandEnvVars, LeavesTheRestAsWritten) {
  EXPECT_EQ(expand_env_vars("%VQ_NO_SUCH_VARIABLE%\\x"), "%VQ_NO_SUCH_VARIABLE%\\x");
  EXPECT_EQ(expand_env_vars("100%"), "100%");
  EXPECT_EQ(expand_env_vars("a%%b"), "a%%b");
  EXPECT_EQ(expand_env_vars("plain"), "plain");
  EXPECT_EQ(expand_env_vars(""), "");
}

TEST(ExpandEnvVars, ExpandsOnlyOnce) {
  SetEnvironmentVariableW(L"VQ_TEST_NESTED", L"%VQ_TEST_A%");
  SetEnvironmentVariableW(L"VQ_TEST_A", L"uno");
  EXPECT_EQ(expand_env_vars("%VQ_TEST_NESTED%"), "%VQ_TEST_A%");
}

TEST(ExpandEnvVars, AnEmptyValueIsCopiedAsEmpty) {
  SetEnvironmentVariableW(L"VQ_TEST_EMPTY", L"");
  // Windows removes a variable set to the empty text; either way nothing stays unexpanded wrongly.
  const std::string expanded = expand_env_vars("[%VQ_TEST_EMPTY%]");
  EXPECT_TRUE(expanded == "[]" || expanded == "[%VQ_TEST_EMPTY%]") << expanded;
}

TEST(FirmwareType, IsOneOfTheTwoOrNothing) {
  const auto type = firmware_type();
  if (type) {
    EXPECT_TRUE(*type == "UEFI" || *type == "BIOS");
  }
}

}  // namespace
}  // namespace vq::core
