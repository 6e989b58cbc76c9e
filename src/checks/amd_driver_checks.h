// The section of the analysis that fills the AMD driver category: the four Radeon switches read from
// the adapter's registry key, then the settings of AMD Software to check by hand. Runs only on an AMD
// card, after the game-settings section.
#pragma once

#include "checks/check_run.h"

namespace vq::checks {

void run_amd_driver_checks(CheckRun& run);

}  // namespace vq::checks
