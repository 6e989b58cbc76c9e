// The analysis of the served game's settings file: which file, what it holds, and how each setting
// stands against the PC. It never fails: a problem ends up in the result's `error`.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"

namespace vq::gamesettings {

// `configuration` names the file or the game to prefer (`game_config_file`, `_cfg_prefer`,
// `_cfg_avoid`, `_cfg_strict`, `_cfg_game_name`); `check_context` holds the PC's facts.
// `dlss_mode_advice` is the DLSS mode the last measurement recommends, when there is one.
base::Json analyze_game_config(const base::Json& configuration, const base::Json& check_context,
                               const std::optional<std::string>& dlss_mode_advice = std::nullopt);

// The file's last-write time in Unix seconds with the fraction; nothing when it cannot be read.
std::optional<double> file_mtime_unix(std::string_view path);

}  // namespace vq::gamesettings
