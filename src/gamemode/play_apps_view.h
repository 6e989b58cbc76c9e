// The app list as the page and the report see it, with what runs now, and the page's edits of it.
#pragma once

#include <filesystem>
#include <vector>

#include "base/json.h"
#include "gamemode/play_apps.h"

namespace vq::gamemode {

// Where the choices are kept, and the list read from them.
std::vector<PlayApp> load_play_apps(const std::filesystem::path& data_dir);

// The list of the program's data folder, kept in memory and read again after each edit.
std::vector<PlayApp> current_play_apps();

// GET /api/playapps and POST /api/playapps. `refresh` reads the process list afresh instead of the
// one read within the last seconds.
base::Json playapps_view(const std::filesystem::path& data_dir, bool refresh, bool game_running);
base::Json api_playapps(const std::filesystem::path& data_dir, const base::Json& body, bool game_running);

}  // namespace vq::gamemode
