// Ending another program on the test PC through its window.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "core/data_folder.h"
#include "core/processes.h"
#include "core/window_state.h"
#include "engine/hardware_monitor.h"
#include "eventually.h"
#include "sys/game_window.h"
#include "sys/program_start.h"
#include "test_window.h"

namespace vq::engine {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// Started again as "--vq-window TAG", the test program is an app with a window of its own.
[[maybe_unused]] const bool kRunAsWindow = [] {
  if (__argc >= 3 && std::string(__argv[1]) == test::kWindowVerb) test::run_test_window(__argv[2]);
  return false;
}();

// The program's id once its window shows; nothing when it did not start or showed none.
std::optional<std::uint32_t> start_windowed(const std::filesystem::path& exe,
                                            const std::vector<std::string>& arguments = {}) {
  const std::optional<std::uint32_t> pid = sys::start_detached_program(exe, exe.parent_path(), arguments);
  if (!pid) return std::nullopt;
  if (test::eventually([&] { return sys::main_window_of_pid(*pid).has_value(); })) return pid;
  core::kill_process(*pid);
  return std::nullopt;
}

// Wine's editor, which closes when asked.
std::optional<std::uint32_t> start_editor() { return start_windowed("C:\\windows\\system32\\notepad.exe"); }

// A copy of the test program whose window refuses to close, as an app with unsaved work does.
std::optional<std::uint32_t> start_app_that_keeps_its_window() {
  return start_windowed(core::executable_path(), {test::kWindowVerb, "stays"});
}

TEST(CloseProcessWindows, TheCloseMessageReachesTheProgramsWindow) {
  const std::optional<std::uint32_t> pid = start_editor();
  ASSERT_TRUE(pid.has_value());
  EXPECT_EQ(core::post_close_to_windows(*pid), 1U);
  // Wine's editor takes about two seconds to go; it goes by itself.
  EXPECT_TRUE(test::eventually([&] { return !core::is_process_alive(*pid); }));
  if (core::is_process_alive(*pid)) core::kill_process(*pid);
}

TEST(CloseProcessWindows, AProgramStillRunningAfterTheGraceIsEnded) {
  const std::optional<std::uint32_t> pid = start_app_that_keeps_its_window();
  ASSERT_TRUE(pid.has_value());
  const auto start = steady_clock::now();
  close_process_windows(*pid);
  // The program was given its grace before it was ended, and nothing but the ending can close it.
  EXPECT_GE(steady_clock::now() - start, milliseconds(1000));
  EXPECT_TRUE(test::eventually([&] { return !core::is_process_alive(*pid); }));
  if (core::is_process_alive(*pid)) core::kill_process(*pid);
}

}  // namespace
}  // namespace vq::engine
