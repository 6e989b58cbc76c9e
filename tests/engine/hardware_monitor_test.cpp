/*
 * Checks how the hardware monitor tool is configured, found on disk and kept running. The search
 * is tested on an in-memory tree and on real temporary folders, including the record of searched
 * folders that tells when a new search is due. The decisions of `ensure_lhm_running` go through
 * `LhmHost`, whose fake supplies the processes and writes down each action, so the tests compare
 * whole sequences of calls. The executable itself is still looked for on disk, which is why the
 * fixture creates one.
 */
#include "engine/hardware_monitor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace vq::engine {
namespace {

namespace fs = std::filesystem;

TEST(LhmConfig, IsTheFileTheMonitorIsStartedWith) {
  const std::string text = lhm_config_text();
  EXPECT_TRUE(
      text.starts_with("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<configuration>\r\n  <appSettings>\r\n"
                       "    <add key=\"runWebServerMenuItem\" value=\"true\" />\r\n"
                       "    <add key=\"listenerPort\" value=\"8085\" />\r\n"));
  EXPECT_TRUE(
      text.ends_with("    <add key=\"sensorValuesTimeWindow\" value=\"30\" />\r\n  </appSettings>\r\n"
                     "</configuration>\r\n"));
  // Three opening and two closing lines leave 17 lines between them. The count catches a setting
  // added or lost that the other checks do not name.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 22);
  EXPECT_EQ(text.find("\n\n"), std::string::npos);
  EXPECT_NE(text.find("    <add key=\"updateInterval\" value=\"2000\" />\r\n"), std::string::npos);
  // The written file must pass the check for adoption, or a copy started with it would be closed
  // and replaced at the next call.
  EXPECT_TRUE(has_adoption_markers(text));

  // One setting flipped is enough to refuse the file, and one right setting alone is not enough to
  // accept it.
  std::string nic_on = text;
  const std::string nic = "nicMenuItem\" value=\"false\"";
  nic_on.replace(nic_on.find(nic), nic.size(), "nicMenuItem\" value=\"true\"");
  EXPECT_FALSE(has_adoption_markers(nic_on));
  EXPECT_FALSE(has_adoption_markers("nicMenuItem\" value=\"false\""));
}

TEST(FindLhmExe, SearchesFourLevelsDownAndSkipsLinks) {
  const fs::path top = "t";
  const fs::path deep = top / "a" / "b" / "c" / "d";
  // The two flags of an entry mark a folder and a link. Listing order matters, because the search
  // enters a folder as it meets it.
  const std::map<fs::path, std::vector<sys::FolderEntry>> tree{
      {top, {{"junction", true, true}, {"readme.txt"}, {"a", true}, {"LibreHardwareMonitor.exe"}}},
      {top / "junction", {{"LibreHardwareMonitor.exe"}}},
      {top / "a", {{"b", true}}},
      {top / "a" / "b", {{"c", true}}},
      {top / "a" / "b" / "c", {{"d", true}}},
      {deep, {{"e", true}, {"LIBREHARDWAREMONITOR.EXE"}}},
      {deep / "e", {{"LibreHardwareMonitor.exe"}}},
  };
  // A folder that is not in the tree gives no listing at all, which is how a missing or unreadable
  // folder looks to the search.
  const FolderLister lister = [&](const fs::path& folder) -> std::optional<std::vector<sys::FolderEntry>> {
    const auto it = tree.find(folder);
    return it == tree.end() ? std::nullopt : std::optional(it->second);
  };
  // The junction is not entered and the copy five levels down is not reached; the one four levels
  // down wins over the top one, which comes later in the listing.
  EXPECT_EQ(find_lhm_exe_in(top, 0, lister), deep / "LIBREHARDWAREMONITOR.EXE");
  // Depth counts from the starting folder: from `b`, folder `e` is three levels down and within
  // reach. It is listed before the executable beside it, so the copy inside it wins.
  EXPECT_EQ(find_lhm_exe_in(top / "a" / "b", 0, lister), deep / "e" / "LibreHardwareMonitor.exe");
  EXPECT_EQ(find_lhm_exe_in("missing", 0, lister), std::nullopt);
}

TEST(FindLhmExe, FindsTheInstalledToolOnDisk) {
  const fs::path program = fs::temp_directory_path() / "vq-lhm-find";
  fs::remove_all(program);
  fs::create_directories(program / "tools" / "LibreHardwareMonitor" / "net472");
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // search. The name's case differs from the usual one, and the path returned keeps the spelling
  // found on disk.
  std::ofstream(program / "tools" / "LibreHardwareMonitor" / "net472" / "librehardwaremonitor.EXE") << "MZ";
  EXPECT_EQ(lhm_exe_path(program),
            program / "tools" / "LibreHardwareMonitor" / "net472" / "librehardwaremonitor.EXE");
  fs::remove_all(program / "tools");
  EXPECT_EQ(lhm_exe_path(program), std::nullopt);
  fs::remove_all(program);
}

// The folders a search looked in change when an installation or a removal would change what it finds,
// down in a sub-folder too, and stay as they were otherwise.
TEST(FindLhmExe, TheFoldersSearchedTellAnInstallationAndARemoval) {
  const fs::path program = fs::temp_directory_path() / "vq-lhm-searched";
  const fs::path sub = program / "tools" / "LibreHardwareMonitor" / "net472";
  const fs::path exe = sub / "LibreHardwareMonitor.exe";
  // Lets the folders' write times grow older than the next search. Without the pause the search
  // would treat them as just written and report a change where there was none.
  const auto settle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(150)); };
  fs::remove_all(program);
  SearchedFolders searched;
  EXPECT_EQ(lhm_exe_path(program, searched), std::nullopt);
  // A folder that does not exist yet is remembered as missing, so staying missing is no change.
  EXPECT_FALSE(searched_folders_changed(searched));
  fs::create_directories(sub);
  EXPECT_TRUE(searched_folders_changed(searched)) << "the folder was made";
  settle();
  EXPECT_EQ(lhm_exe_path(program, searched), std::nullopt);
  // The tool's folder and `net472` below it are both recorded, so a file that appears in the lower
  // one is noticed.
  EXPECT_EQ(searched.size(), 2U);
  EXPECT_FALSE(searched_folders_changed(searched));
  std::ofstream(exe) << "MZ";
  EXPECT_TRUE(searched_folders_changed(searched)) << "installed in the sub-folder";
  settle();
  EXPECT_EQ(lhm_exe_path(program, searched), exe);
  EXPECT_FALSE(searched_folders_changed(searched));
  fs::remove(exe);
  EXPECT_TRUE(searched_folders_changed(searched)) << "removed";
  // A folder written just before the search is looked in again, as a write may keep its time.
  EXPECT_EQ(lhm_exe_path(program, searched), std::nullopt);
  // Nothing has changed since the search, but there was no pause after the removal, so the answer
  // is still yes. The cost is one more search, while a no could hide a later write with the same
  // time.
  EXPECT_TRUE(searched_folders_changed(searched));
  fs::remove_all(program);
}

// Plays the system for `ensure_lhm_running`. A test fills `running`, `images` and `config`, and
// the actions are appended to `calls` in order; the reading methods leave no entry there.
struct FakeHost final : LhmHost {
  std::vector<core::ProcInfo> running;
  std::map<std::uint32_t, std::string> images;
  std::optional<std::string> config;
  std::vector<std::string> calls;

  std::vector<core::ProcInfo> processes() override { return running; }
  // A pid without an image stands for a process whose path cannot be read.
  std::optional<std::string> image_path(std::uint32_t pid) override {
    const auto it = images.find(pid);
    return it == images.end() ? std::nullopt : std::optional(it->second);
  }
  std::optional<std::string> read_config(const fs::path&) override { return config; }
  // Keeps the text as well, so a later `read_config` returns what was written. The log holds the
  // bare file name, free of the temporary folder.
  void write_config(const fs::path& file, std::string_view text) override {
    calls.push_back("write " + file.filename().string());
    config = std::string(text);
  }
  void close_windows(std::uint32_t pid) override { calls.push_back("close " + std::to_string(pid)); }
  // The fixed pid 900 can be followed into the later calls and differs from the pids the tests use
  // for running copies.
  std::optional<std::uint32_t> start(const fs::path& exe, const fs::path&) override {
    calls.push_back("start " + exe.filename().string());
    return 900;
  }
  void settle() override { calls.push_back("settle"); }
  void make_eco(std::uint32_t pid) override { calls.push_back("eco " + std::to_string(pid)); }
  void place_on_efficiency_cores(std::uint32_t pid) override {
    calls.push_back("cores " + std::to_string(pid));
  }
};

// Gives each test a real tool folder with a placeholder executable and a new fake host. Without
// that file the function stops before any action.
class EnsureLhm : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(program_);
    fs::create_directories(program_ / "tools" / "LibreHardwareMonitor");
    std::ofstream(exe_) << "MZ";
  }
  void TearDown() override { fs::remove_all(program_); }

  static core::ProcInfo monitor(std::uint32_t pid) {
    return core::ProcInfo{.name = "LibreHardwareMonitor.exe", .pid = pid};
  }
  std::string own_image() const { return exe_.string(); }

  fs::path program_ = fs::temp_directory_path() / "vq-lhm-ensure";
  // Built from `program_`, which must therefore stay declared before it.
  fs::path exe_ = program_ / "tools" / "LibreHardwareMonitor" / "LibreHardwareMonitor.exe";
  FakeHost host_;
};

TEST_F(EnsureLhm, StartsAConfiguredCopyWhenNoneRuns) {
  ensure_lhm_running(program_, host_);
  // The order matters: the configuration is in place before the program starts, and the pause
  // comes before the new process is made eco and moved to the efficiency cores.
  EXPECT_EQ(host_.calls,
            (std::vector<std::string>{"write LibreHardwareMonitor.config", "start LibreHardwareMonitor.exe",
                                      "settle", "eco 900", "cores 900"}));
  // The pid is kept outside the host, readable through a function without arguments.
  EXPECT_EQ(started_hardware_monitor_pid(), 900U);
}

TEST_F(EnsureLhm, AdoptsItsOwnConfiguredCopyAndClosesExtraCopies) {
  host_.running = {monitor(5), core::ProcInfo{.name = "explorer.exe", .pid = 6}, monitor(7)};
  std::string image = own_image();
  // An upper-case path must still count as the same installation. The cast to unsigned char is
  // needed because `toupper` is undefined for negative values.
  for (char& c : image) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  host_.images = {{5, image}, {7, "D:\\Other\\LibreHardwareMonitor.exe"}};
  host_.config = lhm_config_text();
  ensure_lhm_running(program_, host_);
  // Nothing is written or started, since the running copy has the right configuration. Copy 7
  // belongs to another folder but is closed, because one of our own is running beside it.
  EXPECT_EQ(host_.calls, (std::vector<std::string>{"close 7", "eco 5", "cores 5"}));
  EXPECT_EQ(started_hardware_monitor_pid(), 5U);
}

TEST_F(EnsureLhm, ReplacesItsOwnCopyRunningWithAnotherConfiguration) {
  host_.running = {monitor(5)};
  host_.images = {{5, own_image()}};
  // Lacks the expected settings, so the running copy cannot be adopted though its path is right.
  host_.config = "<add key=\"nicMenuItem\" value=\"true\" />";
  ensure_lhm_running(program_, host_);
  EXPECT_EQ(host_.calls,
            (std::vector<std::string>{"close 5", "write LibreHardwareMonitor.config",
                                      "start LibreHardwareMonitor.exe", "settle", "eco 900", "cores 900"}));
}

TEST_F(EnsureLhm, LeavesAnotherInstallationsCopyAlone) {
  // Two cases end alike: a path in another folder, and a path that cannot be read. A copy not
  // known to be ours is neither closed nor doubled by a second one.
  for (const std::optional<std::string>& image :
       {std::optional<std::string>("D:\\Other\\LibreHardwareMonitor.exe"), std::optional<std::string>()}) {
    // The host is shared by both rounds, so what the first one left must be cleared.
    host_.calls.clear();
    host_.running = {monitor(5)};
    host_.images.clear();
    if (image) host_.images[5] = *image;
    ensure_lhm_running(program_, host_);
    EXPECT_TRUE(host_.calls.empty());
  }
}

TEST(EnsureLhmWithoutTool, LooksAtNoProcess) {
  FakeHost host;
  host.running = {core::ProcInfo{.name = "LibreHardwareMonitor.exe", .pid = 5}};
  // The folder holds no tool, so even a running monitor of that name is not closed or adjusted.
  ensure_lhm_running(fs::temp_directory_path() / "vq-lhm-none", host);
  EXPECT_TRUE(host.calls.empty());
}

}  // namespace
}  // namespace vq::engine
