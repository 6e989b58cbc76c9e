/*
 * Checks how a process list becomes one resource row per app of the suite. Processes are assigned
 * to an app, their figures are summed into named parts, and costly questions go through
 * FootprintProbes, which FakeProbes answers from memory. FootprintState carries earlier disk
 * counters, the time of the last slow pass and the windows already throttled, so tests of rates
 * and repeated passes call own_footprint several times with one state and a growing clock.
 */
#include "engine/own_footprint.h"

#include <gtest/gtest.h>

namespace vq::engine {
namespace {

constexpr std::uint32_t kOwnPid = 100;
constexpr std::uint64_t kMb = 1048576;

// A test fills window_pids, command_lines and images as answers; throttled and measured record
// what own_footprint asked for, in call order and with repeats, so a window throttled twice would
// show up.
struct FakeProbes final : FootprintProbes {
  std::vector<std::uint32_t> window_pids;
  std::vector<std::uint32_t> throttled;
  std::map<std::uint32_t, std::string> command_lines;
  std::map<std::uint32_t, std::string> images;
  std::vector<std::filesystem::path> measured;

  std::vector<std::uint32_t> app_window_pids() override { return window_pids; }
  void throttle(std::uint32_t pid) override { throttled.push_back(pid); }
  std::optional<std::string> command_line(std::uint32_t pid) override {
    const auto it = command_lines.find(pid);
    // A pid without an entry answers nullopt, like a process whose details cannot be read.
    return it == command_lines.end() ? std::nullopt : std::optional(it->second);
  }
  std::optional<std::string> image_path(std::uint32_t pid) override {
    const auto it = images.find(pid);
    return it == images.end() ? std::nullopt : std::optional(it->second);
  }
  std::uint64_t folder_size(const std::filesystem::path& folder) override {
    measured.push_back(folder);
    // The size is the same for each folder, so disk_mb proves only that a folder was found;
    // measured tells which one.
    return 300 * kMb;
  }
};

// No list in these tests contains pid 1, so with the default parent a process is nobody's child.
core::ProcInfo process(std::string name, std::uint32_t pid, std::uint32_t parent = 1,
                       std::uint64_t memory = 0) {
  return core::ProcInfo{.name = std::move(name), .private_bytes = memory, .pid = pid, .parent_pid = parent};
}

// The pointer leads into the footprint passed in, so it is valid only as long as that object;
// calls on a temporary must use it within the same expression. Callers dereference it directly,
// relying on every app having a row even when it is not running.
const base::Json* app(const base::Json& footprint, std::string_view label) {
  for (const base::Json& row : footprint["apps"]) {
    if (row["app"] == label) return &row;
  }
  return nullptr;
}

TEST(OwnFootprint, WithNothingRunningEveryAppHasItsRow) {
  FootprintState state;
  FakeProbes probes;
  // explorer.exe belongs to no app. Rows of apps that are not running carry the label and the flag
  // alone, without zeros for the figures.
  const std::vector<core::ProcInfo> list{process("explorer.exe", 7)};
  const base::Json footprint = own_footprint(state, {.now = 50, .processes = list}, probes);
  EXPECT_EQ(base::json_compact(footprint),
            R"({"apps":[{"app":"VQ Control","running":false},{"app":"VQ Tessane","running":false},)"
            R"({"app":"VQ Brovik","running":false},{"app":"VQ Lumeta","running":false},)"
            R"({"app":"VQ Hallor","running":false}],"t":50.0})");
}

TEST(OwnFootprint, SumsPartsPerAppAndCapsTheAppsGpu) {
  FootprintState state;
  FakeProbes probes;
  // Pids 12, 100 and 16 get their app from inputs.suite below; the helpers are found otherwise.
  // PresentMon 13 counts as a child of the engine, and LibreHardwareMonitor 14 counts in spite of
  // its foreign parent, but PresentMon 15 with the same parent does not.
  const std::vector<core::ProcInfo> list{
      process("msedge.exe", 12, 11, 100 * kMb),   process("vqcontrol.exe", kOwnPid, 1, 40 * kMb),
      process("PresentMon-2.3.exe", 13, kOwnPid), process("LibreHardwareMonitor.exe", 14, 999),
      process("PresentMon.exe", 15, 999),         process("updater.EXE", 16, kOwnPid),
  };
  // The sum 1.26 + 0.5 + 0.2 = 1.96 is shown as 2.0, and the engine's own 1.26 as 1.3.
  const std::unordered_map<std::uint32_t, double> cpu{{kOwnPid, 1.26}, {12, 0.5}, {13, 0.2}};
  // The app's GPU share would be 70 + 45 = 115 and is capped at 100, while the parts keep 70 and
  // 45. Video memory of 200 + 10.4 is shown as 210.0. Pid -3 matches no process.
  const base::Json gpu_rows{{{"pid", 12}, {"gpu", 70.0}, {"vram_mb", 200.0}},
                            {{"pid", kOwnPid}, {"gpu", 45.0}, {"vram_mb", 10.4}},
                            {{"pid", -3}, {"gpu", 99.0}}};
  FootprintInputs inputs{.now = 1000,
                         .own_pid = kOwnPid,
                         .processes = list,
                         .cpu = &cpu,
                         .gpu_rows = &gpu_rows,
                         .program_dir = "C:\\VQ"};
  inputs.suite = {{12, "VQ Control"}, {kOwnPid, "VQ Control"}, {16, "VQ Control"}};
  const base::Json footprint = own_footprint(state, inputs, probes);
  const base::Json& own = *app(footprint, "VQ Control");
  // The Edge line needs the raw string delimiter j because its text contains a closing parenthesis
  // followed by a quote, which would end the literal early. The engine comes first among the parts
  // although msedge.exe leads the list.
  EXPECT_EQ(base::json_compact(own),
            R"({"app":"VQ Control","running":true,"cpu":2.0,"gpu":100.0,"vram_mb":210.0,"ram_mb":140.0,)"
            R"("io_mbs":0.0,"disk_mb":300.0,"parts":[)"
            R"({"name":"Motor","n":1,"cpu":1.3,"gpu":45.0,"ram_mb":40.0,"io_mbs":0.0},)"
            R"j({"name":"Ventana (Edge)","n":1,"cpu":0.5,"gpu":70.0,"ram_mb":100.0,"io_mbs":0.0},)j"
            R"({"name":"PresentMon","n":1,"cpu":0.2,"gpu":0.0,"ram_mb":0.0,"io_mbs":0.0},)"
            R"({"name":"LibreHardwareMonitor","n":1,"cpu":0.0,"gpu":0.0,"ram_mb":0.0,"io_mbs":0.0},)"
            R"({"name":"updater","n":1,"cpu":0.0,"gpu":0.0,"ram_mb":0.0,"io_mbs":0.0}]})");
  // The program folder is measured even without an engine process's image path.
  EXPECT_EQ(probes.measured, std::vector<std::filesystem::path>{"C:\\VQ"});

  // A PresentMon started by another program counts only when the capture names it.
  inputs.presentmon_pid = 15;
  const base::Json named = own_footprint(state, inputs, probes);
  // Index 2 is still PresentMon, now with pids 13 and 15.
  EXPECT_EQ((*app(named, "VQ Control"))["parts"][2]["n"], 2);
}

TEST(OwnFootprint, DiskIoIsARateOfTheSameProcess) {
  FootprintState state;
  FakeProbes probes;
  core::ProcInfo engine = process("vqcontrol.exe", kOwnPid);
  engine.create_time = 5;
  engine.io_bytes = 10 * kMb;
  std::vector<core::ProcInfo> list{engine};
  FootprintInputs inputs{
      .now = 100, .own_pid = kOwnPid, .processes = list, .suite = {{kOwnPid, "VQ Control"}}};
  // The first call has nothing to compare with and only records 10 MB at time 100.
  own_footprint(state, inputs, probes);

  // (30 − 10) MB over 104 − 100 seconds gives 5.0 MB/s.
  list[0].io_bytes = 30 * kMb;
  inputs.now = 104;
  inputs.processes = list;
  EXPECT_EQ((*app(own_footprint(state, inputs, probes), "VQ Control"))["io_mbs"], 5.0);

  list[0].create_time = 6;  // the pid was reused
  // Compared by pid alone, this would read as (90 − 30) / 4 = 15 MB/s. The changed create_time
  // makes it another process, whose rate starts at 0.
  list[0].io_bytes = 90 * kMb;
  inputs.now = 108;
  EXPECT_EQ((*app(own_footprint(state, inputs, probes), "VQ Control"))["io_mbs"], 0.0);
}

TEST(OwnFootprint, TheThirtySecondPassThrottlesWindowsOnceAndNamesPythonApps) {
  FootprintState state;
  FakeProbes probes;
  probes.window_pids = {21, 22};
  // Python processes all look alike by name, so the app comes from a folder in the command line.
  // It must match as a whole folder name: vqbrovik2 does not count, nor does the argument
  // --vqtessane of pid 33, which belongs to VQ Hallor through its path.
  probes.command_lines = {{31, R"(pythonw.exe C:\Apps\vqbrovik\main.py)"},
                          {32, R"(python.exe C:\Apps\vqbrovik2\main.py)"},
                          {33, "python.exe /opt/vqhallor/app.py --vqtessane"}};
  // No program_dir is given in this test, so the 300 MB checked for VQ Brovik rest on what the
  // probes tell about its process.
  probes.images = {{31, R"(C:\Apps\vqbrovik\python\pythonw.exe)"}};
  std::vector<core::ProcInfo> list{process("pythonw.exe", 31), process("python.exe", 32),
                                   process("python.exe", 33), process("msedge.exe", 21),
                                   process("msedge.exe", 22)};
  FootprintInputs inputs{.now = 1000, .processes = list};
  base::Json footprint = own_footprint(state, inputs, probes);  // the first run makes the pass at once
  EXPECT_EQ(probes.throttled, (std::vector<std::uint32_t>{21, 22}));
  EXPECT_EQ((*app(footprint, "VQ Brovik"))["running"], true);
  EXPECT_EQ((*app(footprint, "VQ Brovik"))["parts"][0]["n"], 1);  // "vqbrovik2" is another folder
  EXPECT_EQ((*app(footprint, "VQ Brovik"))["disk_mb"], 300.0);
  EXPECT_EQ((*app(footprint, "VQ Hallor"))["running"], true);
  EXPECT_EQ((*app(footprint, "VQ Tessane"))["running"], false);

  // Within 30 s nothing is asked again; after it, only the new renderer.
  probes.window_pids = {21, 22, 23};
  list.push_back(process("msedge.exe", 23));
  // The inputs are given the list again after it grows, since what they received before does not
  // include the new entry.
  inputs.processes = list;
  // The pass ran at 1000, so 1020 is too early for another and 1031 is late enough.
  inputs.now = 1020;
  own_footprint(state, inputs, probes);
  EXPECT_EQ(probes.throttled.size(), 2U);
  inputs.now = 1031;
  own_footprint(state, inputs, probes);
  EXPECT_EQ(probes.throttled, (std::vector<std::uint32_t>{21, 22, 23}));
  // Pids that left the list are forgotten.
  list.pop_back();
  // The clock stays at 1031, so forgetting must not wait for the next pass. A remembered pid would
  // leave a later window that gets the same number unthrottled.
  inputs.processes = list;
  own_footprint(state, inputs, probes);
  EXPECT_FALSE(state.throttled_window_pids.contains(23));
}

TEST(FootprintPart, NamesThePartByTheExecutable) {
  // Known names match whatever their case, but only in full: PresentMo, one letter short, stays as
  // it is. The endings .exe and .EXE are removed, even when repeated as in tool.EXE.exe; the mixed
  // form .Exe is kept.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"MSEdgeWebView2.exe", "Ventana (Edge)"},
      {"presentmon.exe", "PresentMon"},
      {"PresentMo.exe", "PresentMo"},
      {"FFPROBE.EXE", "ffmpeg (videos)"},
      {"VQLumeta.exe", "Motor"},
      {"tool.EXE.exe", "tool"},
      {"Tool.Exe", "Tool.Exe"},
  };
  for (const auto& [exe, part] : cases) EXPECT_EQ(footprint_part(exe), part) << exe;
}

}  // namespace
}  // namespace vq::engine
