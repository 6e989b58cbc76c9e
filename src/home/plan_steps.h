// The pieces that applying the plan and re-applying after a patch share: the loop over the fix
// steps, the write of the game's settings file with its backups, and the summary line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/json.h"
#include "base/result.h"
#include "home/plan_apply.h"

namespace vq::home {

// What one change did, piece by piece, in the order the pieces were tried.
struct ChangeReport {
  base::Json done = base::Json::array();
  base::Json errors = base::Json::array();
  bool reboot = false;
  base::Json manual = base::Json::array();      // names of the steps whose fix must be made by hand
  base::Json manual_how = base::Json::array();  // "name: how", for those steps
};

// Runs each step's fix in order. A fix that answers it must be made by hand goes to `manual`; every
// other answer is done only when its `ok` is true. A failing fix never stops the ones after it.
void run_fix_steps(const PlanChangeServices& services, const base::Json& steps, const std::string& cpu_name,
                   ChangeReport& report);

// Writes the changes into the chosen settings file and records the backups in the open change
// point; the number of changes, or why nothing was written.
base::Result<std::size_t> write_game_changes(const PlanChangeServices& services, const base::Json& changes);

// "{head}", then " {n} no se pudieron." and the restart advice where they apply.
std::string change_summary(std::string head, const ChangeReport& report);

// The game change that sets the render threads, found by its label.
bool is_render_worker_change(const base::Json& change);

}  // namespace vq::home
