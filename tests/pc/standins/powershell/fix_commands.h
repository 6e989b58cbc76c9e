// The plain -Command scripts of the one-click fixes and their revert: Windows QoS policies and
// Defender's exclusions, kept where Windows keeps them in the registry.
#pragma once

#include <optional>

// The exit code when the call was one of these scripts; nothing otherwise.
std::optional<int> answer_fix_command(int argc, char** argv);
