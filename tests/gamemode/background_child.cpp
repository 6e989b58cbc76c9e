// The test program doubles as a background app: "--vq-spawn MS" starts a copy of itself that sleeps
// MS milliseconds and exits at once, so the sleeper is nobody's child; "--vq-sleep MS" is that copy.
// "--vq-spawn-window TAG" likewise starts "--vq-window TAG", the test app with a window of its own.
#include <cstdlib>
#include <string>
#include <thread>

#include "core/data_folder.h"
#include "sys/program_start.h"
#include "test_window.h"

namespace {

[[maybe_unused]] const bool kRunAsChild = [] {
  if (__argc < 3) return false;
  const std::string verb = __argv[1];
  if (verb == "--vq-sleep") {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::stoul(__argv[2])));
    std::_Exit(0);
  }
  if (verb == vq::test::kWindowVerb) vq::test::run_test_window(__argv[2]);
  if (verb == "--vq-spawn" || verb == "--vq-spawn-window") {
    const auto self = vq::core::executable_path();
    vq::sys::start_detached_program(self, self.parent_path(),
                                    {verb == "--vq-spawn" ? "--vq-sleep" : vq::test::kWindowVerb, __argv[2]});
    std::_Exit(0);
  }
  return false;
}();

}  // namespace
