#include "core/child_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "base/file_path.h"
#include "core/data_folder.h"
#include "core/powershell.h"

namespace vq::core {
namespace {

std::string self() { return base::path_to_utf8(executable_path()); }

std::vector<std::string> child(std::vector<std::string> steps) {
  steps.insert(steps.begin(), "--vq-child");
  return steps;
}

TEST(RunProgram, KeepsTheExitCodeAndJoinsOutputThenErrors) {
  const CmdOutput output = run_program(self(), child({"err:late ", "out:early ", "exit:3"}), 30);
  EXPECT_EQ(output.code, 3);
  EXPECT_EQ(output.text, "early late ");
}

TEST(RunProgram, InputIsClosed) {
  const CmdOutput output = run_program(self(), child({"stdin"}), 30);
  EXPECT_EQ(output.code, 0);
  EXPECT_EQ(output.text, "stdin 0\n");
}

TEST(RunProgram, KillsAChildPastItsLimitAndKeepsWhatItPrinted) {
  const auto start = std::chrono::steady_clock::now();
  const CmdOutput output = run_program(self(), child({"out:before", "sleep:20000", "out:after"}), 1);
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(output.code, -1);
  EXPECT_EQ(output.text, "before");
  EXPECT_GE(took, 1.0);
  EXPECT_LT(took, 8.0);
}

TEST(RunProgram, ALimitOfZeroKillsARunningChild) {
  const CmdOutput slow = run_program(self(), child({"sleep:3000"}), 0);
  EXPECT_EQ(slow.code, -1);
}

TEST(RunProgram, AMissingProgramGivesTheSystemMessage) {
  const CmdOutput output = run_program("no_such_program_vq", {}, 5);
  EXPECT_EQ(output.code, -1);
  EXPECT_TRUE(output.text.ends_with(" (os error 2)")) << output.text;
}

TEST(RunProgram, PassesArgumentsThroughTheQuotingRules) {
  const std::vector<std::string> arguments{"args", "two words", R"(quote"inside)", R"(C:\trailing\)",
                                           "",     "ñandú €"};
  const CmdOutput output = run_program(self(), child(arguments), 30);
  EXPECT_EQ(output.code, 0);
  std::string expected;
  for (const auto& argument : arguments) expected += argument + "\n";
  EXPECT_EQ(output.text, expected);
}

TEST(RunProgram, DecodesEachStreamByItself) {
  // UTF-8 "ñ" on standard output, the OEM byte of the test PC (code page 437: 0xA4 is ñ) on standard error.
  const CmdOutput output = run_program(self(), child({"outhex:c3b1", "errhex:a4"}), 30);
  EXPECT_EQ(output.text, "ñ" + decode_process_output("\xA4"));
  EXPECT_NE(decode_process_output("\xA4"), "\xA4");
}

TEST(RunCommand, ReplacesInvalidBytesInsteadOfGuessingACodePage) {
  const CmdOutput output = run_command(self(), child({"outhex:61ff62", "exit:7"}));
  EXPECT_EQ(output.code, 7);
  EXPECT_EQ(output.text,
            "a\uFFFD"
            "b");
}

TEST(RunCommand, ChildrenStartedTogetherDoNotHoldEachOthersPipes) {
  // A long child started at the same time as a short one must not keep the short one's pipes open. The
  // short one, held, would end with the long one; free, it ends once started, which a busy machine may
  // make take seconds.
  std::thread slow([] { run_command(self(), child({"sleep:10000"})); });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const auto start = std::chrono::steady_clock::now();
  const CmdOutput quick = run_command(self(), child({"out:quick"}));
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  slow.join();
  EXPECT_EQ(quick.text, "quick");
  EXPECT_LT(took, 6.0);
}

TEST(DecodeProcessOutput, KeepsValidUtf8AndFallsBackToTheOemCodePage) {
  EXPECT_EQ(decode_process_output("año €"), "año €");
  EXPECT_EQ(decode_process_output(""), "");
  const std::string oem = decode_process_output("caf\x82");
  EXPECT_TRUE(oem.starts_with("caf"));
  EXPECT_GT(oem.size(), 4u);
}

TEST(ChildCommandLine, QuotesWhatNeedsIt) {
  EXPECT_EQ(child_command_line("schtasks", {"/Query", "/TN", "VQ Control"}),
            R"(schtasks /Query /TN "VQ Control")");
  EXPECT_EQ(child_command_line(R"(C:\Program Files\x.exe)", {""}), R"("C:\Program Files\x.exe" "")");
}

TEST(PowerShell, EncodesTheScriptAsUtf16LeBase64) {
  EXPECT_EQ(powershell_encoded_command("dir"), "ZABpAHIA");
  EXPECT_EQ(powershell_encoded_command("é€"), "6QCsIA==");
  EXPECT_EQ(powershell_encoded_command(""), "");
  EXPECT_EQ(kPowerShellJsonPreamble.size(), 94u);
}

}  // namespace
}  // namespace vq::core

namespace vq::core {
namespace {

std::string printed(std::string_view text) {
  const auto value = printed_json(text);
  return value ? value->dump() : "nothing";
}

TEST(PrintedJson, SkipsWordsBeforeTheJson) {
  EXPECT_EQ(printed("ADVERTENCIA: algo\r\n{\"a\": [1, 2]}\r\n"), R"({"a":[1,2]})");
  EXPECT_EQ(printed("[]\n"), "[]");
  EXPECT_EQ(printed(""), "nothing");
  EXPECT_EQ(printed("} then {"), "nothing");
  EXPECT_EQ(printed("no json here"), "nothing");
  EXPECT_EQ(printed("[1] and [ 2"), "[1]");
  // The slice runs to the last closer, so a stray one after the JSON spoils it.
  EXPECT_EQ(printed("x [1] trailing ] text"), "nothing");
}

TEST(PowerShellJson, NothingWhenPowerShellPrintsNothing) {
  // The test PC's PowerShell does nothing and exits 0.
  EXPECT_FALSE(run_powershell_json("@{a=1} | ConvertTo-Json", 10));
}

}  // namespace
}  // namespace vq::core
