// The section of the analysis that looks at the game's own settings file and at the last measured
// play: it picks the game's display, runs the settings analysis, keeps its facts in `info` for the
// driver sections and the balance request, and appends the render-thread and settings-file rows.
#pragma once

#include "checks/check_run.h"

namespace vq::checks {

void run_game_config_checks(CheckRun& run);

}  // namespace vq::checks
