// Which game's settings file the analysis and the optimisation work on: the versions whose files were
// found, the newest of them by default, or the one the user picked for this run.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "common/backend.h"

namespace vq::analysis {

// Where the settings files are found on this PC.
struct ConfigFileSources {
  std::function<std::vector<base::Json>()> find_game_config_files;  // {path, mtime, …}
  std::function<std::optional<std::string>()> find_bf6_profile;     // the PROFSAVE_profile in use
  std::function<std::optional<double>(const std::string& path)> mtime_of;
  std::function<std::string(double unix_secs)> format_time;  // "%Y-%m-%d %H:%M" in local time
};

ConfigFileSources machine_config_file_sources();

// The Battlefield 6 profile when one was found: its last change, when readable and after 1970.
struct Bf6ProfileFound {
  std::optional<double> mtime;
};

// {sel, manual, default, options, note} for the files found and the user's pick.
base::Json config_choice(const std::vector<base::Json>& files, const std::optional<Bf6ProfileFound>& bf6,
                         const std::optional<std::string>& pick,
                         const std::function<std::string(double)>& format_time);

// The choice for this PC and the back end's pick.
base::Json list_game_config_files(common::Backend& backend, const ConfigFileSources& sources);

// The same, after writing the choice into the configuration copy as the four `_cfg_` keys the
// settings analysis reads; a Battlefield 6 choice leaves them as they were.
base::Json game_config_choice(common::Backend& backend, const ConfigFileSources& sources);

// POST /api/cfg_game {game}.
base::Json api_cfg_game(common::Backend& backend, const ConfigFileSources& sources, const base::Json& body);

// The settings analysis of the chosen file, given the context of the last analysis; null without one.
base::Json game_config_context(common::Backend& backend);

}  // namespace vq::analysis
