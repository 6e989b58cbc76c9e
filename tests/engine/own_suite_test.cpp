/*
 * Checks two uses of the process list: finding the processes that belong to the suite, and
 * building the rows of the busiest ones and of those above their usual CPU load. Membership comes
 * from the browser's data folder, the executable name or the parent, with command lines supplied
 * by a callback so that no real process is queried. The CPU rows are first built and then ranked
 * in a separate step.
 */
#include "engine/own_suite.h"

#include <gtest/gtest.h>

#include "engine/process_rows.h"

namespace vq::engine {
namespace {

core::ProcInfo process(std::string name, std::uint32_t pid, std::uint32_t parent = 1) {
  return core::ProcInfo{.name = std::move(name), .pid = pid, .parent_pid = parent};
}

TEST(OwnSuiteProcesses, LabelsWindowsEnginesAndTheirChildren) {
  // Pid 10 matches the data folder passed below despite other slashes, other case and the ending
  // _Chrome. Pids 11, 12 and 14 match by an app's folder inside their user data path, quoted or
  // not. Pid 13 lies in vqhallor2, a different folder, and is left out.
  const std::map<std::uint32_t, std::string> command_lines{
      {10, R"("C:/VQ/Data/Ventana_Chrome" --type=renderer)"},
      {11, R"(msedge.exe --user-data-dir="D:\Apps\VQBrovik\perfil" --app=x)"},
      {12, "opera.exe --user-data-dir=D:/apps/vqhallor/web --flag"},
      {13, "vivaldi.exe --user-data-dir=D:\\apps\\vqhallor2\\web"},
      {14, "chrome.exe --user-data-dir=D:\\x\\vqcontrol\\y --type=gpu-process"},
  };
  const core::CommandLineReader reader = [&](std::uint32_t pid) -> std::optional<std::string> {
    const auto it = command_lines.find(pid);
    return it == command_lines.end() ? std::nullopt : std::optional(it->second);
  };
  // VQLumeta.exe (20) is known by its name. Pids 21 to 24 are one to four parent links below it
  // and take its label whatever they are called; 25 is five links away and gets none.
  const std::vector<core::ProcInfo> list{
      process("chrome.exe", 10),     process("msedge.exe", 11),  process("opera.exe", 12),
      process("vivaldi.exe", 13),    process("brave.exe", 14),   process("VQLumeta.exe", 20),
      process("ffmpeg.exe", 21, 20), process("cmd.exe", 22, 21), process("conhost.exe", 23, 22),
      process("a.exe", 24, 23),      process("b.exe", 25, 24),   process("notepad.exe", 26),
  };
  const SuiteProcesses table = own_suite_processes(list, "c:\\vq\\data\\ventana", reader);
  const SuiteProcesses expected{{10, "VQ Control"}, {11, "VQ Brovik"}, {12, "VQ Hallor"},
                                {14, "VQ Control"}, {20, "VQ Lumeta"}, {21, "VQ Lumeta"},
                                {22, "VQ Lumeta"},  {23, "VQ Lumeta"}, {24, "VQ Lumeta"}};
  // Four generations below the app: its great-great-grandchild (25) is not followed.
  EXPECT_EQ(table, expected);
}

TEST(SuiteLabelInPath, TheFolderMustBeAWholePathComponent) {
  EXPECT_EQ(suite_label_in_path(R"(c:\apps\vqbrovik\main.py)", kSuiteApps), "VQ Brovik");
  EXPECT_EQ(suite_label_in_path("/apps/vqbrovik/main.py", kSuiteApps), "VQ Brovik");
  EXPECT_EQ(suite_label_in_path(R"(c:\apps\vqbrovik_old\main.py)", kSuiteApps), std::nullopt);
  // The separators before and after the folder name must be of the same kind, so this mixed path
  // finds no app.
  EXPECT_EQ(suite_label_in_path(R"(c:\apps/vqbrovik\main.py)", kSuiteApps), std::nullopt);
}

TEST(ProcessCpuRows, SkipsSystemProcessesAndRanksByCpuAndMemory) {
  std::vector<core::ProcInfo> list{process("System", 4), process("game.exe", 40), process("chrome.exe", 41),
                                   process("idle.exe", 42), process("big.exe", 43)};
  // These 2000 MB are worth 2000 / 500 = 4 points, just as much as chrome.exe's one extra percent
  // of CPU, which produces the tie below.
  list[1].working_set = 2000ULL * 1048576;
  list[4].working_set = 4000ULL * 1048576;
  // Pid 42 has no reading and gets no row, and pid 4 is left out in spite of its 50 %, so three of
  // five processes remain.
  const CpuReadings cpu{{4, 50.0}, {40, 10.0}, {41, 11.0}, {43, 10.0}};
  std::vector<ProcessCpuRow> rows = process_cpu_rows(list, cpu);
  ASSERT_EQ(rows.size(), 3U);
  // Rows still follow the process list here: game.exe is first although big.exe scores higher.
  // Ranking happens in top_process_rows.
  EXPECT_EQ(base::json_compact(rows[0].row), R"({"name":"game.exe","cpu":10.0,"ram_mb":2000.0,"pid":40})");
  // big.exe scores 10 × 4 + 4000 / 500 = 48; game.exe and chrome.exe tie at 44, the earlier first.
  const base::Json top = top_process_rows(rows, 2);
  EXPECT_EQ(top[0]["pid"], 43);
  EXPECT_EQ(top[1]["pid"], 40);
  EXPECT_EQ(top.size(), 2U);
}

TEST(ProcessCpuJumpRows, ComparesEachReadingWithItsAverage) {
  const std::vector<core::ProcInfo> list{process("a.exe", 1), process("b.exe", 2), process("c.exe", 3)};
  // Pid 4 has the largest rise, 80 against 1, but without a list entry there is no name to show
  // for it.
  const CpuReadings cpu{{1, 30.0}, {2, 5.0}, {3, 9.0}, {4, 80.0}};
  const CpuReadings average{{1, 10.0}, {2, 6.0}, {4, 1.0}};
  std::vector<CpuJumpRow> rows = process_cpu_jump_rows(cpu, {2}, list, average);
  ASSERT_EQ(rows.size(), 1U);  // 2 excluded, 3 without an average, 4 not in the list
  EXPECT_EQ(rows[0].jump, 20.0);
  EXPECT_EQ(base::json_compact(rows[0].row), R"({"name":"a.exe","cpu":30.0,"avg":10.0})");
}

}  // namespace
}  // namespace vq::engine
