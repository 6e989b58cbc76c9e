// One pass of the system analysis: the checks run around the settings-file choice and the game's
// folder, their result completed with the Battlefield 6 rows, the profile, the RendererWorkerCount
// choice and the ignored rows, handed to the live side, saved and published.
#pragma once

#include "analysis/analysis_setup.h"
#include "base/json.h"
#include "common/backend.h"

namespace vq::analysis {

void analysis_builder(common::Backend& backend, const AnalysisSetup& setup);

// {max_hz, cpu_base_mhz, cpu, gateway}: the primary display's refresh ceiling (else the first's).
base::Json analysis_facts(const base::Json& info);

// {id, name, bf6} of the settings-file choice in force.
base::Json opt_game_of(const base::Json& choice, bool bf6);

// The known frame-rate limits and whether V-Sync is on, for the frame capture.
void hand_frame_limits(frames::FrameHub& hub, const base::Json& info);

}  // namespace vq::analysis
