#include <gtest/gtest.h>

#include "app/legacy_install.h"
#include "app/side_task_rules.h"
#include "app/side_tasks.h"
#include "file_helpers.h"
#include "router_test_context.h"

namespace vq::app {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::TempFolder;
using testing::write_file;

TEST(StartupSideTasks, LegacyInstallIsRemovedOnlyBesideVqcontrolExe) {
  TempFolder folder("side_tasks");
  const fs::path program = folder.path() / "prog";
  const fs::path data = program / "data";
  write_file(program / "app.py", "print()");
  write_file(program / "vq" / "x.py", "");
  write_file(data / "dlss.log", "");
  write_file(data / "actualizacion" / "paquete.zip", "");
  write_file(data / "actualizacion" / "Main.PY", "");
  write_file(data / "actualizacion" / "nuevo" / "keep.txt", "");
  std::vector<std::string> lines;
  const LogLine log = [&](std::string_view line) { lines.emplace_back(line); };

  remove_legacy_install(program, data, log);
  EXPECT_TRUE(fs::exists(program / "app.py"));  // not a proper installation: nothing removed
  EXPECT_TRUE(lines.empty());

  write_file(program / "vqcontrol.exe", "");
  remove_legacy_install(program, data, log);
  EXPECT_FALSE(fs::exists(program / "app.py"));
  EXPECT_FALSE(fs::exists(program / "vq"));
  EXPECT_FALSE(fs::exists(data / "dlss.log"));
  EXPECT_FALSE(fs::exists(data / "actualizacion" / "paquete.zip"));
  EXPECT_FALSE(fs::exists(data / "actualizacion" / "Main.PY"));
  EXPECT_TRUE(fs::exists(data / "actualizacion" / "nuevo" / "keep.txt"));
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].rfind("Limpieza de la versión en Python: se quitó ", 0), 0u);
  EXPECT_NE(lines[0].find("vq"), std::string::npos);
}

TEST(StartupSideTasks, ShortcutScriptRunsOncePerStamp) {
  TempFolder folder("side_tasks");
  const fs::path program = folder.path();
  const fs::path data = program / "data";
  std::vector<std::vector<std::string>> runs;
  const auto run = [&](const std::vector<std::string>& args) { runs.push_back(args); };

  refresh_shortcuts(program, data, run);  // no scripts folder: nothing runs, no stamp
  EXPECT_TRUE(runs.empty());
  EXPECT_FALSE(fs::exists(data / kShortcutStampFile));

  write_file(program / "scripts" / "descargar_herramientas.ps1", "");
  write_file(data / kShortcutStampFile, "vqcontrol.ico|exe");
  refresh_shortcuts(program, data, run);
  ASSERT_EQ(runs.size(), 1u);
  ASSERT_EQ(runs[0].size(), 4u);
  EXPECT_EQ(runs[0][0], "-File");
  EXPECT_NE(runs[0][1].find("descargar_herramientas.ps1"), std::string::npos);
  EXPECT_EQ(runs[0][2], "-Accesos");
  EXPECT_EQ(runs[0][3], "-SoloExistentes");
  EXPECT_EQ(read_file(data / kShortcutStampFile), "vqcontrol_v2.ico|exe");

  write_file(data / kShortcutStampFile, "vqcontrol_v2.ico|exe\n");
  refresh_shortcuts(program, data, run);
  EXPECT_EQ(runs.size(), 1u);
}

TEST(StartupSideTasks, TaskCheckRegistersOnlyAStaleTask) {
  int created = 0;
  StartupTaskCheck check;
  check.create_startup_task = [&] { ++created; };
  check.program_dir = "C:\\Apps\\Prog";
  check.exe_path = "C:\\Apps\\Prog\\new.exe";
  check.query_task_xml = [] { return CommandResult{1, ""}; };
  startup_task_check(check);
  EXPECT_EQ(created, 0);
  check.query_task_xml = [] { return CommandResult{0, "<Command>C:\\Apps\\Prog\\old.exe</Command>"}; };
  startup_task_check(check);
  EXPECT_EQ(created, 1);
  check.query_task_xml = [] { return CommandResult{0, "<Command>c:\\apps\\prog\\NEW.EXE</Command>"}; };
  startup_task_check(check);
  EXPECT_EQ(created, 1);
}

}  // namespace
}  // namespace vq::app
