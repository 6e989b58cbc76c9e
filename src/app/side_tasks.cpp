/*
 * Carries out two start-up chores through operations the caller hands in: it has the logon task
 * registered again when its verdict is stale, and it runs the shortcut script unless the stamp
 * file is current.
 */
#include "app/side_tasks.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "app/side_task_rules.h"
#include "base/file_path.h"

namespace vq::app {

namespace fs = std::filesystem;

void startup_task_check(const StartupTaskCheck& check) {
  const CommandResult query = check.query_task_xml();
  // Without a readable task nothing is created, so a user who has no logon task does not get one
  // here.
  if (query.code != 0) return;
  if (judge_startup_task(query.text, check.program_dir, check.exe_path) == TaskVerdict::stale) {
    check.create_startup_task();
  }
}

void refresh_shortcuts(const fs::path& program_dir, const fs::path& data_dir,
                       const std::function<void(const std::vector<std::string>& args)>& run_powershell) {
  const fs::path stamp_file = data_dir / kShortcutStampFile;
  {
    // The block closes this reader before the same file is opened for writing below.
    std::ifstream in(stamp_file, std::ios::binary);
    if (in) {
      const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (shortcut_stamp_current(content)) return;
    }
  }
  const fs::path script = program_dir / "scripts" / kInstallerScript;
  std::error_code error;
  if (!fs::exists(script, error)) return;  // no stamp: the next start tries again
  run_powershell({"-File", base::path_to_utf8(script), "-Accesos", "-SoloExistentes"});
  // Written even when the script failed, so that it runs at most once per stamp.
  fs::create_directories(data_dir, error);
  std::ofstream out(stamp_file, std::ios::binary | std::ios::trunc);
  out << kShortcutStamp;
}

}  // namespace vq::app
