// Starting the program again with administrator rights.
#pragma once

#include <string>
#include <vector>

namespace vq::core {

// The parameters text: each argument quoted by the Windows command-line rules (inner quotes escaped,
// backslashes before a quote or the closing quote doubled) and followed by one blank.
std::string elevated_parameters(const std::vector<std::string>& args);

// ShellExecuteW "runas" of the own executable in the program folder; true when the copy started.
bool relaunch_elevated(const std::vector<std::string>& args);

}  // namespace vq::core
