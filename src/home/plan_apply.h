// Applying the optimisation plan the player reviewed, and re-applying after a game patch what an
// optimisation had set. Both recompute the plan rather than trust the page's copy, run its fixes
// through one loop and write the game's settings file through one writer, inside one change point.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "base/result.h"
#include "common/backend.h"
#include "gamesettings/dlss_state.h"
#include "gamesettings/game_config_edits.h"
#include "home/optimize_plan.h"

namespace vq::home {

// What the Battlefield 6 writer did: the settings written and the error that stopped it. Each file's
// backup {path, backup} is handed over before the file is written.
struct Bf6WriteOutcome {
  std::optional<std::string> error;
  std::size_t changed = 0;
};

// Windows ligero's switch-off: the names of the items applied and the failures "name: error".
struct TweaksOffOutcome {
  std::vector<std::string> done;
  std::vector<std::string> errors;
};

// What applying reads and changes beside the back end. The program wires them to the fixes, the
// game's settings files, the driver, Windows ligero and the change history; a test gives stand-ins.
struct PlanChangeServices {
  PlanSources plan;
  std::function<std::string()> cpu_name;  // the processor's name the fixes recognise models by
  std::function<base::Json(const std::string& fix_id, const std::string& cpu_name)> run_fix;
  std::function<Bf6WriteOutcome(const std::vector<std::string>& step_ids,
                                const gamesettings::GameConfigBackupsMade& backups_made)>
      apply_bf6;
  // Writes one setting into the driver's global profile and saves it; the undo record
  // {sid, value, global_set, app} of what it held before, or the driver's text. The record is handed
  // to the last argument before the write.
  std::function<base::Result<base::Json>(std::uint32_t setting_id, std::uint32_t value,
                                         const std::function<void(const base::Json& undo)>& before_write)>
      set_driver_setting;
  std::filesystem::path backup_folder;  // respaldos_juego of the data folder
  // Calls the last argument with the backups before it writes.
  std::function<base::Result<gamesettings::GameConfigEditDone>(
      const std::string& path, const base::Json& edits, const std::filesystem::path& backup_folder,
      const gamesettings::GameConfigBackupsMade& backups_made)>
      apply_edits;
  std::function<void()> upscaler_mode_written;  // the DLSS measurements follow a new upscaler mode
  std::function<TweaksOffOutcome(const std::vector<std::string>& ids)> switch_off_tweaks;
  std::function<void(const base::Json& backups)> record_backups;
  std::function<void(const base::Json& records)> record_driver_change;
  // Takes back records of a driver change that did not happen.
  std::function<void(const base::Json& records)> retract_driver_change;
  std::function<void(std::string_view title, std::string_view source)> begin_change;
  std::function<void(std::string_view label)> add_label;
  std::function<void()> commit_change;
  std::function<void()> refresh_green;      // started after the change; does not wait
  std::function<std::string()> local_time;  // now, "%Y-%m-%d %H:%M"
};

// The text elements of the body's list under `key`; nothing (every item of that kind) when the member
// is missing or not a list.
std::optional<std::set<std::string>> requested_ids(const base::Json& body, std::string_view key);

// POST /api/optimize/apply {keep_fg, step_ids, game_uids, slim_ids}: the ticked items of the plan
// as one change point "Optimizar PC".
base::Json optimize_apply(common::Backend& backend, const PlanChangeServices& services,
                          const base::Json& body);

// POST /api/optimize/reapply_changed: the fixes and game settings whose checks were green after the
// last optimisation and are not any more, as one change point "Reaplicar ajustes tras parche".
base::Json optimize_reapply_changed(common::Backend& backend, const PlanChangeServices& services);

// After a new upscaler mode was written: the DLSS measurements of the old mode no longer hold, so
// one automatic measurement is armed again. Whether the state should be saved.
bool rearm_dlss_after_mode_change(gamesettings::DlssState& state);

}  // namespace vq::home
