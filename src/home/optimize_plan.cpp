/*
 * Builds the optimisation plan as JSON from the back end's stored analysis and the callbacks in
 * PlanSources. optimize_preview takes its own copy of the check rows and derives from it the fix
 * steps, the game file's changes, the names of manual guides and the counts of rows in order, then
 * adds the driver reset and the Windows steps. A callback that is not set leaves its part of the
 * plan at an empty default. Order matters in two places: frame generation is worked out before
 * keep_fg filters the lists, and the "nothing" flag is computed before the Windows steps are moved
 * into the plan.
 */
#include "home/optimize_plan.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "base/json_lookup.h"
#include "base/json_tree.h"
#include "checks/check_categories.h"
#include "checks/check_profile.h"
#include "checks/check_ranking.h"
#include "checks/optimize_rows.h"
#include "checks/optimize_state.h"
#include "home/home_reply.h"
#include "home/plan_reading.h"
#include "home/render_workers.h"

namespace vq::home {
namespace {

// Travels in the plan's `nv` item as `sid`; the apply hands it back to the driver as the setting
// to write.
constexpr std::uint32_t kFrameLimiterSetting = 0x10835002;

constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kWindowsGroups{{
    {"startup", "Apps al iniciar Windows"},
    {"telemetry", "Telemetría y diagnóstico"},
    {"privacy", "Privacidad, anuncios y sugerencias"},
    {"features", "Funciones de Windows que no usas"},
    {"perf", "Trabajo en segundo plano"},
    {"updaters", "Actualizadores de otras apps"},
    {"thirdparty", "Otros servicios de terceros"},
}};

// Only yellow and red fail. Any other status, "ignored" among them, produces neither a fix step
// nor a guide name.
bool failing(const base::Json& row) {
  return has_text(row, "status", "yellow") || has_text(row, "status", "red");
}

bool is_bf6_step(const std::string& id) { return id.starts_with("bf6:") || id == "bf6_usercfg"; }

// The analysis is copied within one statement, so the lock is released before the rows are read
// and the rest of the plan works on data no other thread can change. No analysis yet gives an
// empty list, not an error.
base::Json live_rows(common::Backend& backend) {
  const std::optional<base::Json> analysis = *backend.analysis.lock();
  if (!analysis) return base::Json::array();
  const base::Json* rows = base::json_array(base::json_member(*analysis, "checks"));
  return rows ? *rows : base::Json::array();
}

// Steps with a bf6 id survive only when Battlefield 6 is the chosen game. When it is, steps of its
// file category without such an id are dropped instead. A step such as "hags", outside that
// category, passes either way.
base::Json fix_steps(const base::Json& rows, bool bf6_chosen) {
  base::Json steps = base::Json::array();
  for (const base::Json& row : rows) {
    base::Json step = plan_fix_step(row);
    if (step.is_null()) continue;
    const std::string id = base::json_get_text(step, "id");
    const bool bf6_file = has_text(step, "cat", checks::kCatBf6File);
    if (bf6_chosen ? (bf6_file && !is_bf6_step(id)) : is_bf6_step(id)) continue;
    steps.push_back(std::move(step));
  }
  return steps;
}

// The reset is planned only on an NVIDIA card, when the state says the app set a limit, and when
// no "nv_frl" step is already in the plan; otherwise null. The apply uses one id for both, so they
// must not appear together.
base::Json driver_limit_reset(common::Backend& backend, const base::Json& steps) {
  const base::Json info = common::cached_info(backend);
  if (!has_text(info, "gpu_vendor", "nvidia")) return base::Json();
  for (const base::Json& step : steps) {
    if (has_text(step, "id", "nv_frl")) return base::Json();
  }
  if (!base::json_truthy(checks::optimize_state_get(backend, "frl_by_app"))) return base::Json();
  return base::Json{{"sid", kFrameLimiterSetting},
                    {"value", 0},
                    {"name", "Quitar el tope de FPS anterior del driver"},
                    {"why", "Limpia el tope puesto antes en el driver."}};
}

// A missing or unknown group code gives an empty name, and the item is still listed.
std::string group_name(const base::Json& item) {
  const auto group = base::json_text(base::json_member(item, "group"));
  if (!group) return "";
  for (const auto& [code, name] : kWindowsGroups) {
    if (*group == code) return std::string(name);
  }
  return "";
}

// The recommended Windows ligero steps, and whether Windows could be read at all: a read that failed
// lists no step, which is not the same as none being left.
struct WindowsSteps {
  base::Json steps = base::Json::array();
  bool unread = false;
};

WindowsSteps windows_steps(const PlanSources& sources) {
  WindowsSteps found;
  // Without a status source `unread` stays false, so the missing Windows part does not stop the
  // plan from being reported as "nothing".
  if (!sources.slim_status) return found;
  const base::Json status = sources.slim_status(sources.is_game_running && sources.is_game_running());
  found.unread = !member_or_null(status, "error").is_null();
  base::Json& steps = found.steps;
  const base::Json& items = base::json_get_array(status, "items");
  const base::Json& uses = base::json_get_object(status, "uses");
  // With no recommendation callback the list is empty and the loop below skips every item.
  const std::vector<std::string> ids =
      sources.slim_recommended_ids ? sources.slim_recommended_ids(items, uses) : std::vector<std::string>{};
  for (const base::Json& item : items) {
    const auto id = base::json_text(base::json_member(item, "id"));
    // Steps follow the order of the status items, not of the recommended ids. A recommended id
    // that matches no item adds nothing.
    if (!id || std::find(ids.begin(), ids.end(), *id) == ids.end()) continue;
    steps.push_back(base::Json{{"id", member_or_null(item, "id")},
                               {"name", member_or_null(item, "name")},
                               {"group", member_or_null(item, "group")},
                               {"group_name", group_name(item)},
                               {"what", member_or_null(item, "desc")},
                               {"kind", member_or_null(item, "kind")},
                               {"desc", member_or_null(item, "desc")}});
  }
  return found;
}

// Rebuilds the list in its original order. `keep` sees each item before it is moved, so it may
// read it freely.
template <class Keep>
void keep_only(base::Json& list, Keep keep) {
  base::Json kept = base::Json::array();
  for (base::Json& item : list) {
    if (keep(item)) kept.push_back(std::move(item));
  }
  list = std::move(kept);
}

// Two files give "a y b", three give "a y b y c", and none gives an empty text.
std::string joined_files(const std::vector<std::string>& files) {
  std::string text;
  for (const std::string& file : files) text += (text.empty() ? "" : " y ") + file;
  return text;
}

}  // namespace

base::Json plan_fix_step(const base::Json& row) {
  const base::Json* action = base::json_member(row, "action");
  if (!has_text(action ? *action : base::Json(), "type", "fix") || !failing(row)) return base::Json();
  const base::Json* reboot = base::json_member(action, "reboot");
  // "hags" is marked as needing a restart even when its action does not ask for one.
  const bool restart = (reboot && base::json_truthy(*reboot)) || has_text(row, "id", "hags");
  return base::Json{{"kind", "fix"},
                    {"id", member_or_null(row, "id")},
                    {"name", member_or_null(row, "name")},
                    {"from", member_or_null(row, "value")},
                    {"to", member_or_null(row, "rec")},
                    {"detail", member_or_null(row, "detail")},
                    {"status", member_or_null(row, "status")},
                    {"reboot", restart},
                    {"cat", member_or_null(row, "cat")}};
}

std::optional<std::string> plan_guide_name(const base::Json& row) {
  // The action types accepted here exclude "fix", so a row ends up as a step or as a guide, not
  // both.
  if (checks::is_manual_check(row) || !failing(row)) return std::nullopt;
  const base::Json action = member_or_null(row, "action");
  if (!has_text(action, "type", "open") && !has_text(action, "type", "guide") &&
      !has_text(action, "type", "multi")) {
    return std::nullopt;
  }
  return base::json_get_text(row, "name");
}

// Three ids are compared whole, while "FrameGeneration" may stand anywhere in the id, with that
// exact capitalisation.
bool keep_fix_without_fg(const base::Json& step) {
  const std::string id = base::json_get_text(step, "id");
  return !(id == "amd_afmf" || id == "nv_dlss_fgmode" || id == "nv_smooth" ||
           id.find("FrameGeneration") != std::string::npos);
}

// The domain tests are independent, so one row can raise several counters: a category containing
// both "hilos de render" and "NVIDIA" adds one to game and one to drv. A row whose category fits
// none is not counted.
base::Json ready_counts(const base::Json& rows) {
  std::int64_t game = 0, drv = 0, win = 0, net = 0;
  for (const base::Json& row : rows) {
    if (checks::is_manual_check(row)) continue;
    // A row the player chose to ignore counts as in order, like a green one.
    if (!has_text(row, "status", "green") && !has_text(row, "status", "ignored")) continue;
    const auto cat = base::json_text(base::json_member(row, "cat"));
    if (!cat) continue;
    const auto has = [&](std::string_view piece) { return cat->find(piece) != std::string_view::npos; };
    // Every row of a game setting ("cfg_" ids) sits in the game-file category, which counts too.
    if (has("archivo de configuración") || has("hilos de render") || *cat == checks::kCatGameFile) ++game;
    if (has("NVIDIA") || has("AMD Software")) ++drv;
    if (*cat == "Windows y modo juego" || *cat == "Gráficos y pantalla") ++win;
    if (*cat == "Red") ++net;
  }
  return base::Json{{"game", game}, {"drv", drv}, {"win", win}, {"net", net}};
}

base::Json optimize_preview(common::Backend& backend, const PlanSources& sources, bool keep_fg) {
  base::Json rows = live_rows(backend);
  (void)checks::resolve_profile(rows, "competitivo");

  const base::Json files = sources.list_game_config_files ? sources.list_game_config_files() : base::Json();
  const bool bf6_chosen = has_text(files, "sel", "bf6");
  base::Json steps = fix_steps(rows, bf6_chosen);

  GamePlan game;
  const base::Json ctx = sources.game_config_context ? sources.game_config_context() : base::Json();
  // Battlefield 6 goes through its own steps, so the generic game plan is skipped for it, as it is
  // when no settings file is known. `game` then keeps its empty lists.
  if (!bf6_chosen && !base::json_get_text(ctx, "path").empty() && sources.game_plan_sources) {
    GamePlanSources game_sources = sources.game_plan_sources();
    base::Json choices = checks::optimize_state_get(backend, "rwc_choice");
    const std::optional<std::int64_t> worker =
        rwc_recommendation(ctx, choices.is_object() ? choices : base::Json::object());
    // Null stands for no recommendation, which keeps it distinct from a worker count of zero.
    game_sources.worker_rec = worker ? base::Json(*worker) : base::Json();
    game = plan_game_changes(game_sources, ctx, rows);
  }
  const base::Json nv = driver_limit_reset(backend, steps);

  base::Json manual = base::Json::array();
  for (const base::Json& row : rows) {
    if (auto name = plan_guide_name(row)) manual.push_back(std::move(*name));
  }
  // Computed from the unfiltered changes, so it still describes frame generation when keep_fg
  // removes those changes just below.
  const base::Json framegen = plan_frame_generation(game.changes, rows);
  if (keep_fg) {
    keep_only(steps, keep_fix_without_fg);
    keep_only(game.changes, keep_change_without_fg);
    // Manual entries are bare names by now, without ids, so they have to be filtered by their
    // text.
    keep_only(manual, [](const base::Json& name) {
      const std::string text = name.get<std::string>();
      return text.find("Fluid Motion") == std::string::npos &&
             text.find("Smooth Motion") == std::string::npos;
    });
  }
  WindowsSteps windows = windows_steps(sources);
  const base::Json catalogue = profiles_catalogue();

  base::Json plan = base::Json::object();
  plan["profile"] = "competitivo";
  plan["framegen"] = framegen;
  plan["keep_fg"] = keep_fg;
  plan["profile_info"] = member_or_null(catalogue, "competitivo");
  plan["steps"] = steps;
  plan["game_changes"] = game.changes;
  plan["game_file"] = game.files.empty() ? base::Json() : base::Json(joined_files(game.files));
  // Blocked needs both a running game and a change to write; a running game alone does not block
  // the plan.
  plan["game_blocked"] = game.running && !game.changes.empty();
  plan["nv"] = nv;
  plan["manual"] = manual;
  // Must come before windows.steps is moved from. Guides do not count, so a plan holding only
  // manual names is still "nothing", while a failed Windows read prevents that answer because
  // steps may remain.
  plan["nothing"] =
      steps.empty() && game.changes.empty() && nv.is_null() && windows.steps.empty() && !windows.unread;
  plan["windows"] = std::move(windows.steps);
  plan["windows_unread"] = windows.unread;
  plan["ready_counts"] = ready_counts(rows);
  plan["rwc"] = sources.rwc_detail ? sources.rwc_detail() : base::Json::object();
  base::Json suggestions = base::Json::array();
  for (base::Json& row : checks::optimize_rows(rows)) suggestions.push_back(std::move(row));
  plan["hw_suggestions"] = std::move(suggestions);
  plan["game_running"] = sources.is_game_running ? sources.is_game_running() : false;
  return plan;
}

}  // namespace vq::home
