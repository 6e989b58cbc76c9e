/*
 * Checks the readers of displays, graphics adapters, registry values, game windows and folder
 * sizes. Pure helpers get made-up input, while the rest run against the real system: the tests
 * write registry keys, open windows and create folders, then remove them. The display and window
 * tests need a session with a monitor, and writing under HKLM needs elevated rights.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "../core/folder_link.h"
#include "core/registry.h"
#include "core/wide.h"
#include "sys/displays.h"
#include "sys/folder_size.h"
#include "sys/game_window.h"
#include "sys/gpu_adapter_names.h"
#include "sys/registry_query.h"

namespace vq::sys {
namespace {

TEST(Displays, HighestRefreshAtTheCurrentResolution) {
  const DisplayMode modes[] = {{1920, 1080, 60}, {1920, 1080, 144}, {1280, 720, 240}, {1920, 1200, 165}};
  // 240 and 165 Hz belong to other sizes, so 144 wins. In the next line no mode matches 2560x1440,
  // and the current 75 Hz is kept.
  EXPECT_EQ(highest_refresh({1920, 1080, 60}, modes), 144U);
  EXPECT_EQ(highest_refresh({2560, 1440, 75}, modes), 75U);

  const std::vector<DisplayInfo> displays = list_displays();
  ASSERT_FALSE(displays.empty());
  EXPECT_EQ(std::count_if(displays.begin(), displays.end(), [](const DisplayInfo& d) { return d.primary; }),
            1);
  for (const DisplayInfo& display : displays) {
    EXPECT_GE(display.max_hz, display.hz);
    EXPECT_GT(display.width, 0U);
    // rfind with position 0 can match only at the start, so this checks that name is the first key
    // of the JSON.
    EXPECT_EQ(base::json_compact(display_json(display)).rfind("{\"name\":", 0), 0U);
  }
}

TEST(GpuAdapterNames, LuidTextMatchesTheCounterKeys) {
  // The high 32 bits come first, then the low ones, each as eight lower-case hex digits.
  EXPECT_EQ(luid_text(0x0000000100000ABCULL), "0x00000001_0x00000abc");
  // Four bytes are read as a little-endian low half with a high half of zero: a2 d1 00 00 becomes
  // 0x0000d1a2.
  const std::optional<std::uint64_t> short_luid = adapter_luid_of(std::string_view("\xa2\xd1\x00\x00", 4));
  ASSERT_TRUE(short_luid.has_value());
  EXPECT_EQ(luid_text(*short_luid), "0x00000000_0x0000d1a2");
  EXPECT_FALSE(adapter_luid_of("abc").has_value());
}

TEST(GpuAdapterNames, ReadsTheDirectXAdapters) {
  const std::string root = "SOFTWARE\\Microsoft\\DirectX\\";
  // An ASSERT inside the lambda leaves just the lambda, so the test goes on after a failed write.
  const auto write = [&](const std::string& adapter, const char* name, const core::RegValue& value) {
    ASSERT_FALSE(core::reg_write_value("HKLM", root + adapter, name, value).has_value());
  };
  write("{vq-test-1}", "AdapterLuid", core::RegQword{0x0000000100000ABCULL});
  // The trailing space is part of the case: the name is expected without it.
  write("{vq-test-1}", "Description", core::RegSz{"NVIDIA GeForce RTX 4070 "});
  write("{vq-test-2}", "AdapterLuid", core::RegBinary{{0xa2, 0xd1, 0x00, 0x00}});
  write("{vq-test-2}", "Description", core::RegSz{"AMD Radeon(TM) Graphics"});
  write("{vq-test-3}", "AdapterLuid", core::RegBinary{{1, 2, 3}});  // neither 4 nor 8 bytes
  write("{vq-test-3}", "Description", core::RegSz{"Broken"});
  write("{vq-test-4}", "AdapterLuid", core::RegQword{0x77});  // no description

  const std::map<std::string, std::string> adapters = gpu_adapters_by_luid();
  EXPECT_EQ(adapters.at("0x00000001_0x00000abc"), "NVIDIA GeForce RTX 4070");
  EXPECT_EQ(adapters.at("0x00000000_0x0000d1a2"), "AMD Radeon(TM) Graphics");
  // An adapter without a description gets no entry at all, rather than an empty name.
  EXPECT_FALSE(adapters.contains("0x00000000_0x00000077"));
  for (const auto& [luid, name] : adapters) EXPECT_NE(name, "Broken");

  // These keys sit beside the real adapters in the machine's registry, so they are deleted here.
  for (const char* adapter : {"{vq-test-1}", "{vq-test-2}", "{vq-test-3}", "{vq-test-4}"}) {
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, core::to_wide(root + adapter).c_str());
  }
}

TEST(RegistryQuery, StringValuesAreCutAndTrimmed) {
  const std::string key = "Software\\VQControlTests\\sys";
  ASSERT_FALSE(core::reg_write_value("HKCU", key, "text", core::RegSz{"  Radeon RX 7900  "}).has_value());
  ASSERT_FALSE(core::reg_write_value("HKCU", key, "path", core::RegExpandSz{"%SystemRoot%\\x"}).has_value());
  ASSERT_FALSE(core::reg_write_value("HKCU", key, "number", core::RegDword{7}).has_value());
  const core::RegOpenResult opened = core::reg_open("HKCU", key, core::kRegRead);
  ASSERT_TRUE(opened.key);
  EXPECT_EQ(reg_query_string(opened.key, "text"), "Radeon RX 7900");
  // The variable stays unexpanded: the reader returns the stored text.
  EXPECT_EQ(reg_query_string(opened.key, "path"), "%SystemRoot%\\x");
  EXPECT_FALSE(reg_query_string(opened.key, "number").has_value());
  EXPECT_FALSE(reg_query_string(opened.key, "missing").has_value());
  const std::optional<RawRegValue> number = reg_query_raw(opened.key, "number");
  ASSERT_TRUE(number.has_value());
  // Type 4 is REG_DWORD. Its bytes are little-endian, and the explicit length of 4 keeps the zeros
  // that a C string would lose.
  EXPECT_EQ(number->type, 4U);
  EXPECT_EQ(number->bytes, std::string("\x07\0\0\0", 4));

  // Data stored without its NUL, with an odd last byte, or with text after a NUL.
  EXPECT_EQ(reg_string_of({1, std::string("a\0b\0c", 5)}), "ab");
  EXPECT_EQ(reg_string_of({1, std::string("a\0\0\0b\0", 6)}), "a");
  RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\VQControlTests");
}

TEST(GameWindow, TheLargestShownWindowWins) {
  auto* const a = reinterpret_cast<core::WindowHandle>(1);
  auto* const b = reinterpret_cast<core::WindowHandle>(2);
  auto* const c = reinterpret_cast<core::WindowHandle>(3);
  // The two flags are shown and minimised, followed by left, top, right and bottom.
  const WindowCandidate minimised[] = {{a, true, true, 0, 0, 1920, 1080}};
  EXPECT_FALSE(pick_main_window(minimised).has_value());
  // Both measure 800x600, since 810-10 and 610-10 give the same size; on a tie the first one
  // stays.
  const WindowCandidate equal[] = {{a, true, false, 0, 0, 800, 600}, {b, true, false, 10, 10, 810, 610}};
  EXPECT_EQ(pick_main_window(equal), a);
  // Nothing qualifies: the first is hidden, the second has no area, and the third has its right
  // edge 50 left of its left edge.
  const WindowCandidate mixed[] = {{a, false, false, 0, 0, 3840, 2160},
                                   {b, true, false, 0, 0, 0, 0},
                                   {c, true, false, 100, 100, 50, 2000}};
  EXPECT_FALSE(pick_main_window(mixed).has_value());

  // Holds only while this process shows no window, so tests that open one must destroy it before
  // they end.
  EXPECT_FALSE(main_window_of_pid(GetCurrentProcessId()).has_value());
  EXPECT_TRUE(window_monitor_name(GetDesktopWindow()).has_value());
}

TEST(GameWindow, FindsAShownWindowOfTheProcess) {
  HWND small = CreateWindowExW(0, L"STATIC", L"small", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                               nullptr, nullptr);
  HWND large = CreateWindowExW(0, L"STATIC", L"large", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr, nullptr,
                               nullptr, nullptr);
  ASSERT_NE(small, nullptr);
  ASSERT_NE(large, nullptr);
  ShowWindow(small, SW_SHOWNORMAL);
  EXPECT_EQ(main_window_of_pid(GetCurrentProcessId()), small);  // the larger one is not shown yet
  ShowWindow(large, SW_SHOWNORMAL);
  EXPECT_EQ(main_window_of_pid(GetCurrentProcessId()), large);
  // A minimised window stops counting although it still exists, so the choice goes back to the
  // small one.
  ShowWindow(large, SW_MINIMIZE);
  EXPECT_EQ(main_window_of_pid(GetCurrentProcessId()), small);
  const std::optional<std::string> monitor = window_monitor_name(small);
  ASSERT_TRUE(monitor.has_value());
  bool listed = false;
  // The monitor name must be spelled as in list_displays, so that the two can be matched.
  for (const DisplayInfo& display : list_displays()) listed = listed || display.name == *monitor;
  EXPECT_TRUE(listed) << *monitor;
  DestroyWindow(large);
  DestroyWindow(small);
  EXPECT_FALSE(main_window_of_pid(GetCurrentProcessId()).has_value());
}

TEST(FolderSize, AddsFilesOfTheWholeTree) {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "vq_sys_folder_size";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "a" / "b");
  std::ofstream(root / "one.bin", std::ios::binary) << std::string(1000, 'x');
  std::ofstream(root / "a" / "b" / "two.bin", std::ios::binary) << std::string(234, 'y');
  // 1000 + 234 bytes, the second file two levels down. A missing folder counts as 0 and is not an
  // error.
  EXPECT_EQ(folder_size(root), 1234U);
  EXPECT_EQ(folder_size(root / "missing"), 0U);

  // A link to a folder elsewhere is not followed.
  const std::filesystem::path elsewhere = std::filesystem::temp_directory_path() / "vq_sys_folder_elsewhere";
  std::filesystem::create_directories(elsewhere);
  std::ofstream(elsewhere / "big.bin", std::ios::binary) << std::string(5000, 'z');
  ASSERT_TRUE(testing::make_folder_link(root / "link", elsewhere));
  // Following the link would give 6234.
  EXPECT_EQ(folder_size(root), 1234U);
  // The link is removed before its target and before the tree that holds it, so neither remove_all
  // meets it.
  testing::remove_folder_link(root / "link");
  std::filesystem::remove_all(elsewhere);
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace vq::sys
