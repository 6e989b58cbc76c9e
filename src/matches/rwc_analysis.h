// What the matches page shows about the game's render-thread setting (RendererWorkerCount): the game
// looked at and why, the processor's layout, the value in each game's settings file and its range,
// and, while an analysis is active, the comparison of candidate values by matches.
#pragma once

#include "base/json.h"
#include "matches/match_store.h"

namespace vq::matches {

// Built afresh for each view, with the main lock held by the caller.
base::Json rwc_analysis_view(MatchStore& store, MainState& state);

// The processor layout in words ("8 núcleos físicos · 16 hilos"); null without a topology.
base::Json processor_layout_text(const base::Json& topology);

}  // namespace vq::matches
