// A copy of the test program that sleeps as a background app, started so that it is nobody's child.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "core/data_folder.h"
#include "core/processes.h"
#include "eventually.h"
#include "sys/program_start.h"
#include "test_window.h"

namespace vq::gamemode {

// A background app of category "app" that is not our child; killed when the test ends. With a
// `window_tag` it is a copy with a window instead ("stays…": one that will not close when asked).
class Sleeper {
 public:
  explicit Sleeper(std::string window_tag = {}) {
    static int count = 0;
    const bool windowed = !window_tag.empty();
    // The sleep time, or the window's tag, tells the copies apart.
    const std::string tag = windowed ? window_tag + std::to_string(++count) : std::to_string(60000 + ++count);
    const std::string spawn = windowed ? "--vq-spawn-window" : "--vq-spawn";
    const std::string marker = (windowed ? std::string(test::kWindowVerb) : "--vq-sleep") + " " + tag;
    const auto self = core::executable_path();
    const auto spawner = sys::start_detached_program(self, self.parent_path(), {spawn, tag});
    if (!spawner) return;
    // The spawner ends once it has started the copy, which on a busy machine takes a while; until then
    // it is one more copy of this program for the code under test to find.
    test::eventually([&] { return !core::is_process_alive(*spawner); });
    test::eventually([&] {
      for (const auto& process : core::list_processes_detailed()) {
        const auto line = core::process_command_line(process.pid);
        if (line && line->find(marker) != std::string::npos) {
          pid_ = process.pid;
          create_ = process.create_time;
          return true;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
      return false;
    });
  }
  ~Sleeper() {
    if (pid_ != 0) core::kill_process(pid_);
  }
  std::uint32_t pid() const { return pid_; }
  std::int64_t create() const { return create_; }

 private:
  std::uint32_t pid_ = 0;
  std::int64_t create_ = 0;
};

}  // namespace vq::gamemode
