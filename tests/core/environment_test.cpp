/*
 * Checks how %NAME% is expanded in text and in paths, using variables set in the test process
 * itself, and that the firmware type is a known word or nothing. The variables are not put back
 * afterwards, so a test sets the ones it relies on before it expands anything, and
 * VQ_NO_SUCH_VARIABLE must stay unset.
 */
#include "core/environment.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace vq::core {
namespace {

TEST(ExpandEnvVars, ReplacesKnownNamesIgnoringCase) {
  SetEnvironmentVariableW(L"VQ_TEST_A", L"uno");
  SetEnvironmentVariableW(L"VQ_TEST_B", L"dós");
  // The Windows folder differs between machines, so the expected text is read from the
  // environment, under a name in other letter case than the one expanded.
  const std::string windows = env_var("WINDIR").value_or("");
  ASSERT_FALSE(windows.empty());
  EXPECT_EQ(expand_env_vars("%windir%\\System32"), windows + "\\System32");
  EXPECT_EQ(expand_env_vars("%VQ_TEST_A%%VQ_TEST_B%"), "unodós");
  EXPECT_EQ(expand_env_vars("a %VQ_TEST_A% b"), "a uno b");
}

TEST(ExpandEnvVars, LeavesTheRestAsWritten) {
  EXPECT_EQ(expand_env_vars("%VQ_NO_SUCH_VARIABLE%\\x"), "%VQ_NO_SUCH_VARIABLE%\\x");
  EXPECT_EQ(expand_env_vars("100%"), "100%");
  // An empty name between two percent signs is no variable, and the pair is not folded into one
  // sign.
  EXPECT_EQ(expand_env_vars("a%%b"), "a%%b");
  EXPECT_EQ(expand_env_vars("plain"), "plain");
  EXPECT_EQ(expand_env_vars(""), "");
}

TEST(ExpandEnvVars, ExpandsOnlyOnce) {
  // The value looks like a variable itself. VQ_TEST_A is set as well, so a second pass would give
  // "uno" and fail the test.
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

TEST(ExpandEnvPath, NamesOnlyAbsolutePaths) {
  SetEnvironmentVariableW(L"VQ_TEST_DIR", L"C:\\Temp");
  SetEnvironmentVariableW(L"VQ_TEST_UNC", L"\\\\pc\\compartida");
  EXPECT_EQ(expand_env_path("%VQ_TEST_DIR%\\x"), std::filesystem::path(L"C:\\Temp\\x"));
  EXPECT_EQ(env_folder("VQ_TEST_UNC"), std::filesystem::path(L"\\\\pc\\compartida"));
  // Each of these would name a place under the working folder, the program's own.
  for (const wchar_t* relative : {L"loose", L".", L"..\\up", L"\\Temp", L"C:Temp"}) {
    // "\Temp" has a root but no drive and "C:Temp" a drive but no root, so neither is absolute.
    SetEnvironmentVariableW(L"VQ_TEST_DIR", relative);
    EXPECT_FALSE(expand_env_path("%VQ_TEST_DIR%")) << std::filesystem::path(relative);
    EXPECT_FALSE(env_folder("VQ_TEST_DIR")) << std::filesystem::path(relative);
  }
  // The unknown name stays as written, which leaves a relative path, and that is refused.
  EXPECT_FALSE(expand_env_path("%VQ_NO_SUCH_VARIABLE%\\x"));
  EXPECT_FALSE(env_folder("VQ_NO_SUCH_VARIABLE"));
  EXPECT_FALSE(expand_env_path(""));
}

TEST(FirmwareType, IsOneOfTheTwoOrNothing) {
  const auto type = firmware_type();
  if (type) {
    EXPECT_TRUE(*type == "UEFI" || *type == "BIOS");
  }
}

}  // namespace
}  // namespace vq::core
