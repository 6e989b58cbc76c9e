// The game-settings part of the optimisation plan: the changes of the game's own settings file,
// merged over its variants, with the check each answers, less those the player ignores or that are
// not needed; and the frame-generation features found on, so that the page can offer to keep them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/json.h"

namespace vq::home {

// What the game-settings part reads.
struct GamePlanSources {
  base::Json gc_ctx;         // the analysis info's gc_ctx
  base::Json configuration;  // a copy of the back end's configuration
  base::Json ignored_ids = base::Json::array();
  std::function<std::vector<std::string>(const std::string& path)> config_file_variants;
  std::function<base::Json(const base::Json& configuration, const base::Json& gc_ctx)> analyze_game_config;
  std::function<base::Json(const base::Json& analysis, const base::Json& options)> build_game_config_plan;
  std::function<bool()> is_game_running;
  base::Json worker_rec;  // the render-thread value an optimisation writes, or null; set by the plan
};

struct GamePlan {
  base::Json changes = base::Json::array();
  std::vector<std::string> files;  // the names of the files examined
  bool running = false;
};

// `ctx` is the chosen file's analysis (with a non-empty `path`), `rows` the plan's check rows.
GamePlan plan_game_changes(const GamePlanSources& sources, const base::Json& ctx, const base::Json& rows);

// Adds `detail` and `check_id` when the change answers a row of `checks` or is the render-thread one,
// whose detail is the review's row of `review_rows` when there is one.
void annotate_game_change(base::Json& change, const base::Json& checks, const base::Json& ctx,
                          const base::Json& review_rows);

bool keep_game_change(const base::Json& change, const base::Json& ignored_ids, const base::Json& worker_key,
                      bool skip_fps);

// {name, where} of the in-game changes of the framegen rule, then of the driver rows that are on.
base::Json plan_frame_generation(const base::Json& changes, const base::Json& rows);

// False for the changes that turn frame generation off.
bool keep_change_without_fg(const base::Json& change);

}  // namespace vq::home
