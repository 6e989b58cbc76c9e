// Start with Windows: one scheduled task, "VQ Control", that opens the program in the tray at logon.
// The Task Scheduler is the only record; every question runs the tool again.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "core/child_process.h"

namespace vq::core {

inline constexpr std::string_view kStartupTaskName = "VQ Control";

// The two ways the task is reached; tests pass their own.
struct StartupTools {
  std::function<CmdOutput(std::string_view program, const std::vector<std::string>& args)> run_command;
  std::function<CmdOutput(const std::vector<std::string>& args)> run_powershell;
  std::function<std::string()> executable_path;
  std::function<std::string()> program_folder;
};

// The real tools: schtasks and PowerShell, the running executable and its folder.
StartupTools system_startup_tools();

// {supported: true, enabled: the task exists, msg: ""}.
base::Json startup_status(const StartupTools& tools = system_startup_tools());

// Registers (or re-registers) the task: {ok, msg}.
base::Json create_startup_task(const StartupTools& tools = system_startup_tools());

// Switches it on or off: {ok, msg, enabled}, `enabled` queried again afterwards.
base::Json set_startup_enabled(bool on, const StartupTools& tools = system_startup_tools());

// The registration script for an executable, its working folder and the task name.
std::string startup_task_script(std::string_view executable, std::string_view folder,
                                std::string_view task_name);

}  // namespace vq::core
