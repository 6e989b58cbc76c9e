#include "app/legacy_install.h"

#include <fmt/format.h>

#include <string>
#include <system_error>
#include <vector>

#include "app/side_task_rules.h"
#include "base/file_path.h"
#include "core/folder_tree.h"

namespace vq::app {

namespace fs = std::filesystem;

void remove_legacy_path(const fs::path& path, const LogLine& log) {
  // A link among the old files goes as a link; what it points to is not the old version's.
  const bool removed = core::entry_exists(path) && core::remove_tree(path);
  if (removed && log)
    log(fmt::format("Limpieza de la versión en Python: se quitó {}", base::path_to_utf8(path)));
}

void remove_legacy_install(const fs::path& program_dir, const fs::path& data_dir, const LogLine& log) {
  std::error_code error;
  if (!fs::exists(program_dir / "vqcontrol.exe", error)) return;
  for (const std::string_view name : kLegacyProgramEntries)
    remove_legacy_path(program_dir / base::path_from_utf8(name), log);
  for (const std::string_view name : kLegacyDataEntries)
    remove_legacy_path(data_dir / base::path_from_utf8(name), log);

  std::vector<fs::path> old_packages;
  for (fs::directory_iterator entry(data_dir / kUpdateFolder, error), end; !error && entry != end;
       entry.increment(error)) {
    if (is_legacy_update_entry(base::path_to_utf8(entry->path().filename())))
      old_packages.push_back(entry->path());
  }
  for (const fs::path& path : old_packages) remove_legacy_path(path, log);
}

}  // namespace vq::app
