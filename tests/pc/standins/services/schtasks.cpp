// schtasks.exe of the test PC: /Change /TN <path> /Enable or /Disable on the tasks of
// service_store.h, and /Query and /Delete of the logon tasks that PowerShell's Register-ScheduledTask
// made. A refused path answers 1 with Windows' text; anything else does nothing.
#include <cstdio>
#include <string>

#include "service_store.h"

namespace {

constexpr char kNotFound[] = "ERROR: The system cannot find the file specified.";

std::string task_name(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (standin::same_name(argv[i], "/TN")) return argv[i + 1];
  }
  return {};
}

// /Query answers 0 for a registered logon task; /Delete removes one, unless its name is refused.
int logon_task(int argc, char** argv, bool remove) {
  const std::string name = task_name(argc, argv);
  auto rows = standin::read_rows("logon_tasks.txt");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!standin::same_name(rows[i][0], name)) continue;
    if (remove && standin::is_refused(name)) {
      std::puts("ERROR: Access is denied.");
      return 1;
    }
    if (remove) {
      rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(i));
      standin::write_rows("logon_tasks.txt", rows);
      std::printf("SUCCESS: The scheduled task \"%s\" was successfully deleted.\r\n", name.c_str());
    }
    return 0;
  }
  std::puts(kNotFound);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  standin::log_call(argc, argv);
  if (argc >= 2 && standin::same_name(argv[1], "/Query")) return logon_task(argc, argv, false);
  if (argc >= 2 && standin::same_name(argv[1], "/Delete")) return logon_task(argc, argv, true);
  // Only /Change has a task store behind it; every other use does nothing, as Wine's own.
  if (argc < 2 || !standin::same_name(argv[1], "/Change")) return 0;
  std::string path;
  std::string change;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (standin::same_name(arg, "/TN") && i + 1 < argc) path = argv[++i];
    if (standin::same_name(arg, "/Enable") || standin::same_name(arg, "/Disable")) change = arg;
  }
  auto rows = standin::read_rows("tasks.txt");
  int found = -1;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (standin::same_name(rows[i][0], path)) found = static_cast<int>(i);
  }
  if (found < 0) {
    std::puts(kNotFound);
    return 1;
  }
  if (standin::is_refused(rows[found][0])) {
    std::puts(standin::refusal_text(rows[found][0]).c_str());
    return 1;
  }
  rows[found].resize(2);
  rows[found][1] = standin::same_name(change, "/Disable") ? "Disabled" : "Ready";
  standin::write_rows("tasks.txt", rows);
  std::printf("SUCCESS: The parameters of scheduled task \"%s\" have been changed.\r\n", path.c_str());
  return 0;
}
