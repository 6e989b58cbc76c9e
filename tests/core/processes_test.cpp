#include "core/processes.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <map>
#include <thread>

#include "core/child_process.h"
#include "core/desktop.h"
#include "core/elevation.h"
#include "eventually.h"

namespace vq::core {
namespace {

TEST(ProcessLists, BothListTheRunningTest) {
  const std::uint32_t self = GetCurrentProcessId();
  bool short_found = false;
  for (const ProcEntry& entry : list_processes()) {
    if (entry.pid == self) {
      short_found = true;
      EXPECT_EQ(entry.name, "vq_core_tests.exe");
    }
  }
  EXPECT_TRUE(short_found);

  bool detailed_found = false;
  for (const ProcInfo& row : list_processes_detailed(self)) {
    if (row.pid == self) {
      detailed_found = true;
      EXPECT_EQ(row.name, "vq_core_tests.exe");
      EXPECT_GE(row.thread_count, 1u);
      EXPECT_EQ(row.threads.size(), row.thread_count);
      EXPECT_GT(row.working_set, 0u);
    } else {
      EXPECT_TRUE(row.threads.empty());
    }
  }
  EXPECT_TRUE(detailed_found);
}

// A SystemProcessInformation buffer made by hand: three records, the last one's name outside the buffer.
struct FakeRecords {
  std::vector<std::uint64_t> storage = std::vector<std::uint64_t>(1024, 0);
  unsigned char* bytes() { return reinterpret_cast<unsigned char*>(storage.data()); }
  template <class T>
  void put(std::size_t offset, T value) {
    std::memcpy(bytes() + offset, &value, sizeof value);
  }
};

TEST(ProcessRecords, WalkTheKernelLayout) {
  FakeRecords records;
  // Record 0 at 0: pid 0, no name, no threads.
  records.put<std::uint32_t>(0, 256);
  // Record 1 at 256: pid 1234, two threads, name in the buffer at 2048.
  records.put<std::uint32_t>(256 + 0, 256 + 2 * 80);
  records.put<std::uint32_t>(256 + 4, 2);
  records.put<std::int64_t>(256 + 32, 777);
  records.put<std::int64_t>(256 + 40, 5);
  records.put<std::int64_t>(256 + 48, 6);
  const std::u16string name = u"game.exe";
  std::memcpy(records.bytes() + 2048, name.data(), name.size() * 2);
  records.put<std::uint16_t>(256 + 56, static_cast<std::uint16_t>(name.size() * 2));
  records.put<std::uintptr_t>(256 + 64, reinterpret_cast<std::uintptr_t>(records.bytes() + 2048));
  records.put<std::uint64_t>(256 + 80, 1234);
  records.put<std::uint64_t>(256 + 88, 4);
  records.put<std::uint64_t>(256 + 144, 1000);
  records.put<std::uint64_t>(256 + 184, 2000);
  records.put<std::uint64_t>(256 + 232, ~0ULL);
  records.put<std::uint64_t>(256 + 240, 10);
  records.put<std::uint64_t>(256 + 256 + 48, 11);
  records.put<std::uint64_t>(256 + 256 + 80 + 48, 12);
  // Record 2 at 672: pid 99, a name that lies outside the buffer; last record.
  records.put<std::uint16_t>(672 + 56, 8);
  records.put<std::uintptr_t>(672 + 64, 16);
  records.put<std::uint64_t>(672 + 80, 99);

  const auto rows = parse_process_records(records.bytes(), 4096, 1234);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].name, "System Idle Process");
  EXPECT_EQ(rows[1].name, "game.exe");
  EXPECT_EQ(rows[1].pid, 1234u);
  EXPECT_EQ(rows[1].parent_pid, 4u);
  EXPECT_EQ(rows[1].create_time, 777);
  EXPECT_EQ(rows[1].cpu_time, 11u);
  EXPECT_EQ(rows[1].working_set, 1000u);
  EXPECT_EQ(rows[1].private_bytes, 2000u);
  EXPECT_EQ(rows[1].io_bytes, ~0ULL);
  EXPECT_EQ(rows[1].threads, (std::vector<std::uint32_t>{11, 12}));
  EXPECT_EQ(rows[2].name, "");
  EXPECT_EQ(rows[2].pid, 99u);

  EXPECT_TRUE(parse_process_records(records.bytes(), 255, std::nullopt).empty());
  EXPECT_TRUE(parse_process_records(records.bytes(), 4096, std::nullopt)[1].threads.empty());
}

TEST(ProcessQueries, WorkOnTheOwnProcess) {
  const std::uint32_t self = GetCurrentProcessId();
  EXPECT_TRUE(is_process_alive(self));
  EXPECT_FALSE(is_process_alive(0xFFFFFFF0u));
  const auto image = process_image_path(self);
  ASSERT_TRUE(image);
  EXPECT_TRUE(image->ends_with("vq_core_tests.exe")) << *image;
  EXPECT_FALSE(process_image_path(0xFFFFFFF0u));
  const auto command_line = process_command_line(self);
  ASSERT_TRUE(command_line);
  EXPECT_NE(command_line->find("vq_core_tests.exe"), std::string::npos) << *command_line;
  EXPECT_FALSE(process_command_line(0xFFFFFFF0u));
  EXPECT_FALSE(set_process_affinity(self, 0));
  DWORD_PTR process_mask = 0;
  DWORD_PTR system_mask = 0;
  GetProcessAffinityMask(GetCurrentProcess(), &process_mask, &system_mask);
  EXPECT_TRUE(set_process_affinity(self, process_mask));
  kill_process(0xFFFFFFF0u);
  (void)titled_window_pids();
  (void)foreground_pid();
  (void)foreground_window_title();
  close_tray();  // no tray window: nothing happens
}

TEST(ProfileDir, NormalisesQuotesSlashesAndCase) {
  EXPECT_EQ(normalize_profile_dir(R"("C:/Apps/VQ/Data/Ventana\")"), R"(c:\apps\vq\data\ventana)");
  EXPECT_EQ(normalize_profile_dir(R"(C:\Apps\VQ\Data\Ventana)"), R"(c:\apps\vq\data\ventana)");
  EXPECT_EQ(normalize_profile_dir(R"("""")"), "");
  EXPECT_EQ(normalize_profile_dir("C:\\Año\\ÑANDÚ"), "c:\\año\\ñandú");
}

TEST(ProfileDir, ReadsTheOptionFromACommandLine) {
  EXPECT_EQ(user_data_dir_of(R"(msedge.exe --user-data-dir="C:\A B\ventana" --app=x)"), R"(c:\a b\ventana)");
  EXPECT_EQ(user_data_dir_of(R"(msedge.exe --User-Data-Dir=C:\A\ventana --no-first-run)"), R"(c:\a\ventana)");
  EXPECT_EQ(user_data_dir_of(R"(msedge.exe --user-data-dir=C:\A\ventana)"), R"(c:\a\ventana)");
  EXPECT_FALSE(user_data_dir_of("msedge.exe --app=x"));
}

TEST(ProfileBrowsers, FindTheProcessesOfOneProfile) {
  const std::vector<ProcEntry> list{
      {"MsEdge.exe", 10}, {"notepad.exe", 11}, {"msedge.exe", 12}, {"chrome.exe", 13}, {"msedge.exe", 14}};
  const std::map<std::uint32_t, std::string> lines{
      {10, R"("C:\Edge\msedge.exe" --user-data-dir="C:/VQ/data/ventana\" --app=http://127.0.0.1:8765/)"},
      {11, R"(notepad.exe --user-data-dir=C:\VQ\data\ventana)"},
      {12, R"(msedge.exe --type=renderer --user-data-dir=C:\VQ\data\ventana --lang=es)"},
      {13, R"(chrome.exe --user-data-dir=C:\VQ\data\ventana_overlay)"},
  };
  const CommandLineReader reader = [&](std::uint32_t pid) -> std::optional<std::string> {
    const auto found = lines.find(pid);
    if (found == lines.end()) return std::nullopt;
    return found->second;
  };
  const std::string profile = normalize_profile_dir(R"(C:\VQ\data\ventana)");
  const auto collect = [&](bool main_only) {
    std::vector<std::uint32_t> pids;
    std::size_t cursor = 0;
    while (auto pid =
               next_profile_browser_pid(list, cursor, kBrowserExecutables, profile, main_only, reader)) {
      pids.push_back(*pid);
    }
    return pids;
  };
  EXPECT_EQ(collect(false), (std::vector<std::uint32_t>{10, 12}));
  EXPECT_EQ(collect(true), (std::vector<std::uint32_t>{10}));
}

TEST(BrowserWindow, NoneOnADesktopWithoutBrowsers) {
  EXPECT_FALSE(find_browser_window("VQ Control"));
  EXPECT_FALSE(find_browser_window(std::string(300, 'x')));
}

TEST(Elevation, QuotesEachArgumentAndEndsWithABlank) {
  EXPECT_EQ(elevated_parameters({"--port", "8765"}), R"("--port" "8765" )");
  EXPECT_EQ(elevated_parameters({}), "");
  EXPECT_EQ(elevated_parameters({R"(say "hi")", R"(C:\dir\)"}), R"("say \"hi\"" "C:\dir\\" )");
}

}  // namespace
}  // namespace vq::core

namespace vq::core {
namespace {

TEST(ProcessQueries, ReadAnotherProcesssCommandLineAndEndIt) {
  const std::string self_path = process_image_path(GetCurrentProcessId()).value_or("");
  std::thread child([&] {
    run_command(self_path, {"--vq-child", "sleep:20000", R"(--user-data-dir=C:\VQ\Data\Ventana)"});
  });
  std::optional<std::uint32_t> found;
  (void)test::eventually([&] {
    for (const ProcEntry& entry : list_processes()) {
      if (entry.pid == GetCurrentProcessId() || entry.name != "vq_core_tests.exe") continue;
      const auto line = process_command_line(entry.pid);
      if (line && line->find("--vq-child") != std::string::npos) found = entry.pid;
    }
    return found.has_value();
  });
  ASSERT_TRUE(found);
  EXPECT_TRUE(is_profile_command_line(*process_command_line(*found),
                                      normalize_profile_dir(R"(c:/vq/data/ventana)"), true));
  EXPECT_TRUE(is_process_alive(*found));
  kill_process(*found);
  child.join();
  EXPECT_FALSE(is_process_alive(*found));
}

}  // namespace
}  // namespace vq::core
