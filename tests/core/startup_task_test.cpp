#include "core/startup_task.h"

#include <gtest/gtest.h>

#include <map>

#include "core/powershell.h"

namespace vq::core {
namespace {

// A Task Scheduler held in memory: schtasks and the registration script act on one flag.
struct FakeScheduler {
  bool task = false;
  bool schtasks_runs = true;  // false: the tool cannot be started
  int register_code = 0;
  std::string register_output;
  int delete_code_when_missing = 1;
  std::vector<std::string> scripts;

  StartupTools tools() {
    return StartupTools{
        .run_command =
            [this](std::string_view program, const std::vector<std::string>& args) {
              EXPECT_EQ(program, "schtasks");
              if (!schtasks_runs)
                return CmdOutput{-1, "El sistema no puede encontrar el archivo especificado. (os error 2)"};
              if (args.at(0) == "/Query")
                return CmdOutput{task ? 0 : 1, task ? "VQ Control Ready" : "ERROR: no existe"};
              if (args.at(0) == "/Delete") {
                if (!task) return CmdOutput{delete_code_when_missing, "  ERROR: no existe la tarea.\r\n"};
                task = false;
                return CmdOutput{0, "CORRECTO"};
              }
              ADD_FAILURE() << args.at(0);
              return CmdOutput{};
            },
        .run_powershell =
            [this](const std::vector<std::string>& args) {
              EXPECT_EQ(args.size(), 2u);
              EXPECT_EQ(args.at(0), "-Command");
              scripts.push_back(args.at(1));
              if (register_code == 0) task = true;
              return CmdOutput{register_code, register_output};
            },
        .executable_path = [] { return std::string(R"(C:\Games\Bob's\Prog\vqcontrol.exe)"); },
        .program_folder = [] { return std::string(R"(C:\Games\Bob's\Prog)"); },
    };
  }
};

TEST(StartupTask, StatusSaysWhetherTheTaskExists) {
  FakeScheduler scheduler;
  EXPECT_EQ(startup_status(scheduler.tools()).dump(), R"({"supported":true,"enabled":false,"msg":""})");
  scheduler.task = true;
  EXPECT_EQ(startup_status(scheduler.tools()).dump(), R"({"supported":true,"enabled":true,"msg":""})");
}

TEST(StartupTask, SwitchingOnTwiceSucceedsBothTimes) {
  FakeScheduler scheduler;
  for (int i = 0; i < 2; ++i) {
    const base::Json reply = set_startup_enabled(true, scheduler.tools());
    EXPECT_EQ(
        reply.dump(),
        R"({"ok":true,"msg":"VQ Control se abrirá en la bandeja del sistema al iniciar Windows.","enabled":true})");
  }
  EXPECT_EQ(scheduler.scripts.size(), 2u);
}

TEST(StartupTask, TheScriptDoublesQuotesOfThePaths) {
  FakeScheduler scheduler;
  (void)create_startup_task(scheduler.tools());
  const std::string& script = scheduler.scripts.at(0);
  // Windows' refusal is shown to the player, so the script asks PowerShell for UTF-8 first.
  EXPECT_EQ(
      script,
      std::string(kPowerShellUtf8Output) +
          R"($a = New-ScheduledTaskAction -Execute 'C:\Games\Bob''s\Prog\vqcontrol.exe' -Argument '--startup' )"
          R"(-WorkingDirectory 'C:\Games\Bob''s\Prog';$t = New-ScheduledTaskTrigger -AtLogOn -User $env:USERNAME; )"
          R"($t.Delay = 'PT20S';$p = New-ScheduledTaskPrincipal -UserId $env:USERNAME -LogonType Interactive )"
          R"(-RunLevel Highest;$s = New-ScheduledTaskSettingsSet -AllowStartIfOnBatteries )"
          R"(-DontStopIfGoingOnBatteries -ExecutionTimeLimit ([TimeSpan]::Zero) -MultipleInstances IgnoreNew )"
          R"(-StartWhenAvailable;Register-ScheduledTask -TaskName 'VQ Control' -Action $a -Trigger $t )"
          R"(-Principal $p -Settings $s -Description 'Abre VQ Control en la bandeja del sistema al iniciar )"
          R"(sesion.' -Force | Out-Null)");
}

TEST(StartupTask, CurlyQuotesInAPathCannotEndTheString) {
  const std::string script =
      startup_task_script("C:\\Juegos\u2019s\\x.exe", "C:\\Juegos\u2019s", "VQ Control");
  EXPECT_NE(script.find("'C:\\Juegos\u2019\u2019s\\x.exe'"), std::string::npos);
}

TEST(StartupTask, AFailedRegistrationShowsTheFirst200Characters) {
  FakeScheduler scheduler;
  scheduler.register_code = 1;
  std::string output = "  ";
  for (int i = 0; i < 250; ++i) output += "é";
  scheduler.register_output = output + "\n";
  const base::Json reply = set_startup_enabled(true, scheduler.tools());
  EXPECT_FALSE(reply["ok"].get<bool>());
  std::string shown;
  for (int i = 0; i < 200; ++i) shown += "é";
  EXPECT_EQ(
      reply["msg"].get<std::string>(),
      "No se pudo activar el inicio con Windows (requiere ejecutar VQ Control como administrador). " + shown);
  EXPECT_FALSE(reply["enabled"].get<bool>());
}

TEST(StartupTask, SwitchingOffWithoutATaskSucceeds) {
  FakeScheduler scheduler;
  EXPECT_EQ(set_startup_enabled(false, scheduler.tools()).dump(),
            R"({"ok":true,"msg":"VQ Control ya no se abrirá al iniciar Windows.","enabled":false})");
}

TEST(StartupTask, SwitchingOffRemovesTheTask) {
  FakeScheduler scheduler;
  scheduler.task = true;
  const base::Json reply = set_startup_enabled(false, scheduler.tools());
  EXPECT_TRUE(reply["ok"].get<bool>());
  EXPECT_FALSE(scheduler.task);
}

TEST(StartupTask, ARemovalThatCannotRunIsReportedAsFailed) {
  FakeScheduler scheduler;
  scheduler.task = true;
  scheduler.schtasks_runs = false;
  const base::Json reply = set_startup_enabled(false, scheduler.tools());
  EXPECT_FALSE(reply["ok"].get<bool>());
  EXPECT_EQ(reply["msg"].get<std::string>(),
            "No se pudo quitar el inicio con Windows: El sistema no puede encontrar el archivo especificado. "
            "(os error 2)");
}

}  // namespace
}  // namespace vq::core
