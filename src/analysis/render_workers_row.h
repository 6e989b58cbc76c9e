// The RendererWorkerCount row judged against the count the user chose for the game, or else against
// the row's own recommendation.
#pragma once

#include "base/json.h"

namespace vq::analysis {

// `rwc_choice` is the optimisation state's {game key: count}; the game key is info.gamecfg.game.
void judge_render_workers_row(base::Json& checks, const base::Json& info, const base::Json& rwc_choice);

}  // namespace vq::analysis
