// The section of the analysis that fills the NVIDIA driver category: it refreshes what the DLSS
// measurement knows of the PC and the game, gathers the facts the driver checks need, reads the
// driver's global profile through one settings session, and records the driver's FPS cap and forced
// V-Sync in `info`. Runs only on an NVIDIA card, after the game-settings section.
#pragma once

#include "checks/check_run.h"

namespace vq::checks {

void run_nvidia_driver_checks(CheckRun& run);

}  // namespace vq::checks
