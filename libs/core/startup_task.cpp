#include "core/startup_task.h"

#include <fmt/format.h>

#include "base/file_path.h"
#include "base/powershell_quote.h"
#include "base/unicode.h"
#include "base/utf8.h"
#include "core/data_folder.h"
#include "core/powershell.h"

namespace vq::core {
namespace {

constexpr std::size_t kShownErrorChars = 200;

CmdOutput query_task(const StartupTools& tools) {
  return tools.run_command("schtasks", {"/Query", "/TN", std::string(kStartupTaskName)});
}

base::Json switch_reply(bool ok, std::string msg) {
  base::Json reply = base::Json::object();
  reply["ok"] = ok;
  reply["msg"] = std::move(msg);
  return reply;
}

// The messages name the task by its name, which is the program's display name.
constexpr std::string_view kCreated = "VQ Control se abrirá en la bandeja del sistema al iniciar Windows.";
constexpr std::string_view kCreateFailed =
    "No se pudo activar el inicio con Windows (requiere ejecutar VQ Control como administrador). {}";
constexpr std::string_view kRemoved = "VQ Control ya no se abrirá al iniciar Windows.";
constexpr std::string_view kRemoveFailed = "No se pudo quitar el inicio con Windows: {}";

base::Json remove_startup_task(const StartupTools& tools) {
  const CmdOutput removal =
      tools.run_command("schtasks", {"/Delete", "/TN", std::string(kStartupTaskName), "/F"});
  if (removal.code == 0) return switch_reply(true, std::string(kRemoved));
  const std::string failed = fmt::format(fmt::runtime(kRemoveFailed), base::trim_white_space(removal.text));
  // schtasks could not run at all: the query cannot run either, so a missing task proves nothing.
  if (removal.code == -1) return switch_reply(false, failed);
  const CmdOutput query = query_task(tools);
  if (query.code == 0 || query.code == -1) return switch_reply(false, failed);
  return switch_reply(true, std::string(kRemoved));
}

}  // namespace

StartupTools system_startup_tools() {
  return StartupTools{
      .run_command = [](std::string_view program,
                        const std::vector<std::string>& args) { return core::run_command(program, args); },
      .run_powershell = [](const std::vector<std::string>& args) { return core::run_powershell(args); },
      .executable_path = [] { return base::path_to_utf8(executable_path()); },
      .program_folder = [] { return base::path_to_utf8(program_dir()); },
  };
}

std::string startup_task_script(std::string_view executable, std::string_view folder,
                                std::string_view task_name) {
  const std::string name = base::powershell_escape(task_name);
  return fmt::format(
      "$a = New-ScheduledTaskAction -Execute '{}' -Argument '--startup' -WorkingDirectory '{}';"
      "$t = New-ScheduledTaskTrigger -AtLogOn -User $env:USERNAME; $t.Delay = 'PT20S';"
      "$p = New-ScheduledTaskPrincipal -UserId $env:USERNAME -LogonType Interactive -RunLevel Highest;"
      "$s = New-ScheduledTaskSettingsSet -AllowStartIfOnBatteries -DontStopIfGoingOnBatteries "
      "-ExecutionTimeLimit ([TimeSpan]::Zero) -MultipleInstances IgnoreNew -StartWhenAvailable;"
      "Register-ScheduledTask -TaskName '{}' -Action $a -Trigger $t -Principal $p -Settings $s "
      "-Description 'Abre {} en la bandeja del sistema al iniciar sesion.' -Force | Out-Null",
      base::powershell_escape(executable), base::powershell_escape(folder), name, name);
}

base::Json startup_status(const StartupTools& tools) {
  base::Json status = base::Json::object();
  status["supported"] = true;
  status["enabled"] = query_task(tools).code == 0;
  status["msg"] = "";
  return status;
}

base::Json create_startup_task(const StartupTools& tools) {
  const std::string script =
      startup_task_script(tools.executable_path(), tools.program_folder(), kStartupTaskName);
  const CmdOutput output = tools.run_powershell({"-Command", std::string(kPowerShellUtf8Output) + script});
  if (output.code == 0) return switch_reply(true, std::string(kCreated));
  return switch_reply(false,
                      fmt::format(fmt::runtime(kCreateFailed),
                                  base::utf8_prefix(base::trim_white_space(output.text), kShownErrorChars)));
}

base::Json set_startup_enabled(bool on, const StartupTools& tools) {
  base::Json reply = on ? create_startup_task(tools) : remove_startup_task(tools);
  const base::Json status = startup_status(tools);
  reply["enabled"] = status.contains("enabled") ? status["enabled"] : base::Json();
  return reply;
}

}  // namespace vq::core
