// Ending another program on the test PC through its window.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/processes.h"
#include "core/window_state.h"
#include "engine/hardware_monitor.h"
#include "eventually.h"
#include "sys/game_window.h"
#include "sys/program_start.h"

namespace vq::engine {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// Wine's editor, once its window shows; nothing when it did not start or showed none.
std::optional<std::uint32_t> start_editor() {
  const std::filesystem::path system = "C:\\windows\\system32";
  const std::optional<std::uint32_t> pid = sys::start_detached_program(system / "notepad.exe", system);
  if (!pid) return std::nullopt;
  if (test::eventually([&] { return sys::main_window_of_pid(*pid).has_value(); })) return pid;
  core::kill_process(*pid);
  return std::nullopt;
}

bool gone_within(std::uint32_t pid, milliseconds limit) {
  const auto until = steady_clock::now() + limit;
  while (core::is_process_alive(pid) && steady_clock::now() < until)
    std::this_thread::sleep_for(milliseconds(50));
  return !core::is_process_alive(pid);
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
  const std::optional<std::uint32_t> pid = start_editor();
  ASSERT_TRUE(pid.has_value());
  const auto start = steady_clock::now();
  close_process_windows(*pid);
  EXPECT_TRUE(gone_within(*pid, milliseconds(2000)));
  EXPECT_LT(steady_clock::now() - start, milliseconds(3000));
}

}  // namespace
}  // namespace vq::engine
