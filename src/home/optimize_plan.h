// The optimisation plan: everything one optimisation would change on this PC, shown before anything
// is touched, and recomputed by the apply rather than trusted from the page.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/json.h"
#include "common/backend.h"
#include "home/plan_game_changes.h"

namespace vq::home {

// What the plan reads beside the back end's rows, info and optimisation state.
struct PlanSources {
  std::function<base::Json()> list_game_config_files;  // its `sel` names the chosen game
  std::function<base::Json()> game_config_context;     // the chosen file's analysis, or null
  std::function<GamePlanSources()> game_plan_sources;
  std::function<bool()> is_game_running;
  std::function<base::Json(bool game_running)> slim_status;  // the Windows tweaks: {items, uses, …}
  std::function<std::vector<std::string>(const base::Json& items, const base::Json& uses)>
      slim_recommended_ids;
  std::function<base::Json()> rwc_detail;
};

// The automatic fix of a failing row whose action is a fix, as a plan step; null otherwise.
base::Json plan_fix_step(const base::Json& row);

// The name of a failing row the player handles with a guide; nothing otherwise.
std::optional<std::string> plan_guide_name(const base::Json& row);

// False for the fix steps that turn frame generation off.
bool keep_fix_without_fg(const base::Json& step);

// {game, drv, win, net}: the rows already in order, by domain.
base::Json ready_counts(const base::Json& rows);

// The plan, always for the competitive profile.
base::Json optimize_preview(common::Backend& backend, const PlanSources& sources, bool keep_fg);

}  // namespace vq::home
