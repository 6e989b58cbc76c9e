// One complete pass of the system analysis: the machine's facts gathered once, every check section
// run in its fixed order, and the result {checks, info, categories}. Never fails: a source that
// cannot be read only changes the rows that depend on it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"

namespace vq::checks {

// `config` is a copy of the configuration; `game_folder` the folder of the game's executable as the
// engine last saw it. `set_stage` is told which part of the analysis runs now.
base::Json run_system_checks(const base::Json& config, const std::optional<std::string>& game_folder,
                             std::function<void(std::string_view)> set_stage);

}  // namespace vq::checks
