#include "core/thread.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "core/data_folder.h"
#include "core/system_error.h"
#include "eventually.h"

namespace vq::core {
namespace {

std::string program_log() {
  std::ifstream in(data_dir() / "vqcontrol.log", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Thread, AnEscapedExceptionIsLoggedAndTheProcessGoesOn) {
  std::thread thread = start_thread("prueba", [] { throw std::runtime_error("se rompió"); });
  thread.join();
  EXPECT_NE(program_log().find(" hilo prueba: se rompió\n"), std::string::npos);
}

TEST(Thread, RunsTheBodyDetached) {
  std::atomic<bool> ran{false};
  ASSERT_TRUE(start_detached_thread("detached", [&] { ran = true; }));
  EXPECT_TRUE(test::eventually([&] { return ran.load(); }));
}

// A busy start-up: several threads each start many short detached ones at once, as the server's
// workers and the start-up side tasks do. Every body runs once, with what it was given.
TEST(Thread, DetachedThreadsStartedAtOnceEachRunTheirOwnBody) {
  constexpr int kStarters = 4;
  constexpr int kEach = 600;
  struct Tally {
    std::vector<std::atomic<int>> runs = std::vector<std::atomic<int>>(kStarters * kEach);
    std::atomic<int> done{0};
    std::atomic<int> refused{0};
  };
  const auto tally = std::make_shared<Tally>();
  std::vector<std::thread> starters;
  for (int starter = 0; starter < kStarters; ++starter) {
    starters.push_back(start_thread("arranque", [tally, starter] {
      for (int i = 0; i < kEach; ++i) {
        const int slot = starter * kEach + i;
        const std::string label(40, 'x');  // a body that owns memory of its own
        const bool started = start_detached_thread("corto", [tally, slot, label] {
          if (label.size() == 40) ++tally->runs[static_cast<std::size_t>(slot)];
          ++tally->done;
        });
        if (!started) ++tally->refused;
      }
    }));
  }
  for (std::thread& starter : starters) starter.join();
  EXPECT_EQ(tally->refused.load(), 0);
  ASSERT_TRUE(
      test::eventually([&] { return tally->done.load() + tally->refused.load() == kStarters * kEach; }));
  for (std::size_t slot = 0; slot < tally->runs.size(); ++slot) {
    ASSERT_EQ(tally->runs[slot].load(), 1) << "body " << slot;
  }
}

// A thread the system would not create is told in Windows' words, not the C runtime's English ones:
// CreateThread's error as the runtime leaves it, and a refusal that stopped before the system.
TEST(Thread, ARefusedStartIsToldInWindowsOwnWords) {
  struct Case {
    unsigned long system_error;  // what the runtime kept of CreateThread's error; 0: never reached it
    int c_error;
    DWORD told;
  };
  for (const Case& refusal : {Case{ERROR_NOT_ENOUGH_MEMORY, ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
                              Case{ERROR_MAX_THRDS_REACHED, EAGAIN, ERROR_MAX_THRDS_REACHED},
                              Case{0, ENOMEM, ERROR_NOT_ENOUGH_MEMORY}}) {
    _doserrno = refusal.system_error;
    errno = refusal.c_error;
    EXPECT_EQ(thread_refusal_text(), system_error_text(refusal.told)) << refusal.system_error;
  }
}

}  // namespace
}  // namespace vq::core
