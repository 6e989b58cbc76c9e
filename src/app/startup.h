// The start-up sequence: from the command line to the idle main thread.
#pragma once

#include <string>
#include <vector>

namespace vq::app {

// Runs the program with its arguments (without its own path). Returns only when start-up itself
// ends the process (version line, another copy found, no port bound…), with the exit code 0; a
// normal run ends in the exit routine instead.
int run_program(const std::vector<std::string>& args);

}  // namespace vq::app
