// Battlefield 6's files as this PC has them.
#include <filesystem>
#include <system_error>

#include "analysis/bf6_settings_rows.h"
#include "base/file_path.h"
#include "core/local_time.h"
#include "gamesettings/bf6_files.h"
#include "gamesettings/game_config_analysis.h"
#include "gamesettings/settings_files.h"
#include "sys/process_cpu.h"

namespace vq::analysis {

// Only binds the functions; no file is searched for or read until add_bf6_rows calls them. The
// lambdas capture nothing, so the result can be kept or copied freely.
Bf6Sources machine_bf6_sources() {
  Bf6Sources sources;
  sources.find_profile = [] { return gamesettings::find_bf6_profile(); };
  sources.find_install = [] { return gamesettings::find_bf6_install(); };
  sources.read_text = [](const std::string& path) -> base::Result<std::string> {
    base::Result<gamesettings::SettingsText> read =
        gamesettings::read_text_with_encoding(base::path_from_utf8(path));
    // The error text is passed on because the gray row for an unreadable profile shows it.
    if (!read) return base::failure(read.error());
    return std::move(read->text);
  };
  sources.mtime_of = [](const std::string& path) { return gamesettings::file_mtime_unix(path); };
  sources.file_exists = [](const std::string& path) {
    std::error_code error;
    // The overload with an error code does not throw: a path that cannot be examined counts as no
    // file, and so does a folder of that name.
    return std::filesystem::is_regular_file(base::path_from_utf8(path), error);
  };
  sources.processor_count = [] { return static_cast<std::uint64_t>(sys::logical_cpu_count()); };
  sources.format_time = [](double unix_secs) { return core::format_local_time(unix_secs, "%Y-%m-%d %H:%M"); };
  return sources;
}

}  // namespace vq::analysis
