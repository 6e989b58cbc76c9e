#include "core/elevation.h"

#include <windows.h>
// shellapi.h needs the types of windows.h.
#include <shellapi.h>

#include "base/windows_command_line.h"
#include "core/data_folder.h"
#include "core/wide.h"

namespace vq::core {

std::string elevated_parameters(const std::vector<std::string>& args) {
  std::string parameters;
  for (const std::string& argument : args) {
    parameters += base::quote_windows_argument(argument, true);
    parameters += ' ';
  }
  return parameters;
}

bool relaunch_elevated(const std::vector<std::string>& args) {
  const std::filesystem::path executable = executable_path();
  const std::wstring parameters = to_wide(elevated_parameters(args));
  const std::filesystem::path folder = program_dir();
  const auto result = reinterpret_cast<INT_PTR>(ShellExecuteW(
      nullptr, L"runas", executable.c_str(), parameters.c_str(), folder.c_str(), SW_SHOWNORMAL));
  return result > 32;
}

}  // namespace vq::core
