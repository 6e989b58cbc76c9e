// The section of the analysis that fills the NVIDIA driver category: it refreshes what the DLSS
// measurement knows of the PC and the game, gathers the facts the driver checks need, reads the
// driver's global profile through one settings session, and records the driver's FPS cap and forced
// V-Sync in `info`. Runs only on an NVIDIA card, after the game-settings section.
#pragma once

#include "checks/check_run.h"

namespace vq::checks {

void run_nvidia_driver_checks(CheckRun& run);

// Brings the rows of a finished analysis that tell of the DLSS measurement up to date with it: the
// measurement is armed, taken and chosen between analyses, and the rows are shown long after.
void refresh_dlss_rows(base::Json& checks);

}  // namespace vq::checks
