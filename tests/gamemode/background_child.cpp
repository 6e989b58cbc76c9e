// The test program doubles as a background app: "--vq-spawn MS" starts a copy of itself that sleeps
// MS milliseconds and exits at once, so the sleeper is nobody's child; "--vq-sleep MS" is that copy.
#include <cstdlib>
#include <string>
#include <thread>

#include "core/data_folder.h"
#include "sys/program_start.h"

namespace {

[[maybe_unused]] const bool kRunAsChild = [] {
  if (__argc < 3) return false;
  const std::string verb = __argv[1];
  if (verb == "--vq-sleep") {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::stoul(__argv[2])));
    std::_Exit(0);
  }
  if (verb == "--vq-spawn") {
    const auto self = vq::core::executable_path();
    vq::sys::start_detached_program(self, self.parent_path(), {"--vq-sleep", __argv[2]});
    std::_Exit(0);
  }
  return false;
}();

}  // namespace
