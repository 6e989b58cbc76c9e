// The settings files as this PC has them.
#include "analysis/game_config_choice.h"
#include "core/local_time.h"
#include "gamesettings/bf6_files.h"
#include "gamesettings/game_config_analysis.h"
#include "gamesettings/settings_file_search.h"

namespace vq::analysis {

// Only binds the functions, so the searches run anew at each call and building the struct reads
// nothing.
ConfigFileSources machine_config_file_sources() {
  ConfigFileSources sources;
  sources.find_game_config_files = [] { return gamesettings::find_game_config_files(); };
  sources.find_bf6_profile = [] { return gamesettings::find_bf6_profile(); };
  sources.mtime_of = [](const std::string& path) { return gamesettings::file_mtime_unix(path); };
  // Uses the same pattern as the Battlefield 6 rows, year first and without seconds, so both show
  // times alike.
  sources.format_time = [](double unix_secs) { return core::format_local_time(unix_secs, "%Y-%m-%d %H:%M"); };
  return sources;
}

}  // namespace vq::analysis
