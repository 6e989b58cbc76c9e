// The start-up side tasks that run on threads of their own. Each takes the outside
// operations it needs, so that it can be tried against stand-ins.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vq::app {

struct CommandResult {
  int code = -1;  // -1: it could not start or was not waited for
  std::string text;
};

// Re-registers the logon task when it points into this program's folder at another executable.
struct StartupTaskCheck {
  std::function<CommandResult()> query_task_xml;  // schtasks /Query /TN "VQ Control" /XML
  std::function<void()> create_startup_task;
  std::string program_dir;  // as text
  std::string exe_path;     // full path of the running executable; empty when unknown
};
void startup_task_check(const StartupTaskCheck& check);

// Runs the installer script once per shortcut stamp: `run_powershell` gets the arguments after
// "-NoProfile -ExecutionPolicy Bypass".
void refresh_shortcuts(const std::filesystem::path& program_dir, const std::filesystem::path& data_dir,
                       const std::function<void(const std::vector<std::string>& args)>& run_powershell);

}  // namespace vq::app
