/*
 * Applies the ticked items of a plan that it recomputes itself. optimize_apply opens a change
 * point, lets apply_optimization do the work, labels the point with the finished items and commits
 * it. Inside, the Battlefield 6 steps, the other fixes, the driver limit, the game's file and the
 * Windows items run in that order and share one ChangeReport. An error reported by one part does
 * not keep the next from running. The optimisation state is written after them, and the reply is
 * assembled from the report.
 */
#include "home/plan_apply.h"

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <system_error>

#include "base/counted_text.h"
#include "base/json_lookup.h"
#include "base/json_tree.h"
#include "checks/optimize_state.h"
#include "gamesettings/dlss_recommendation.h"
#include "home/plan_steps.h"

namespace vq::home {
namespace {

// One id with two uses: the plan's ordinary frame-limit fix, and the tick in `step_ids` that
// selects the plan's separate `nv` reset.
constexpr std::string_view kDriverLimitStep = "nv_frl";
constexpr std::string_view kRecordNotSaved =
    "No se pudo guardar la fecha de esta optimización: VQ Control la olvidará al cerrarse.";

// No selection means everything is chosen, whereas an empty one chooses nothing. A value that is
// not text cannot match a selection.
bool selected(const std::optional<std::set<std::string>>& selection, const base::Json& value) {
  if (!selection) return true;
  const auto text = base::json_text(&value);
  return text && selection->contains(std::string(*text));
}

// The plan's items of one kind that the player left ticked, in plan order.
base::Json chosen_items(const base::Json& plan, const char* list, const char* key,
                        const std::optional<std::set<std::string>>& selection) {
  // The loop walks the plan, not the request, so an id the plan does not hold has no effect:
  // ticking {"a", "x"} in a plan of a and b yields only a. An item without the key is kept only
  // when there is no selection.
  base::Json chosen = base::Json::array();
  for (const base::Json& item : base::json_get_array(plan, list)) {
    const base::Json* id = base::json_member(item, key);
    if (selection && !(id && selected(selection, *id))) continue;
    chosen.push_back(item);
  }
  return chosen;
}

// Decides which writer gets a step: these go to apply_bf6 in a single call, the others to
// run_fix_steps.
bool is_bf6_step(const base::Json& step) {
  const auto id = base::json_text(base::json_member(step, "id"));
  return id && ((id->size() > 3 && id->starts_with("bf6:")) || *id == "bf6_usercfg");
}

void apply_bf6_steps(const PlanChangeServices& services, const base::Json& steps, ChangeReport& report) {
  std::vector<std::string> ids;
  for (const base::Json& step : steps) ids.push_back(base::json_get_text(step, "id"));
  // With nothing ticked the writer is not called, so no file is touched or recorded.
  if (ids.empty()) return;
  // Each file is recorded before it is written, so that a failure or a program ended part way leaves
  // the revert what it needs to put them back.
  const Bf6WriteOutcome outcome = services.apply_bf6(ids, services.record_backups);
  // At most one line reaches the report: the error if there is one, otherwise the count. Zero
  // changes without an error add nothing.
  if (outcome.error) {
    report.errors.push_back(fmt::format("Battlefield 6: {}", *outcome.error));
  } else if (outcome.changed > 0) {
    report.done.push_back(
        base::counted_text(outcome.changed, "1 ajuste de Battlefield 6", "{} ajustes de Battlefield 6"));
  }
}

// A missing number becomes 0, and a wider one keeps its low 32 bits: 0x100000005 becomes 5.
std::uint32_t low_32_bits(const base::Json& object, const char* key) {
  return static_cast<std::uint32_t>(base::json_uint(base::json_member(object, key)).value_or(0));
}

// Puts the driver's frame-rate limit an earlier optimisation set back to no limit. Whether it went
// through; a failure leaves the record of the limit as it was.
bool reset_driver_limit(common::Backend& backend, const PlanChangeServices& services, const base::Json& nv,
                        ChangeReport& report) {
  const std::uint32_t setting = low_32_bits(nv, "sid");
  const std::uint32_t value = low_32_bits(nv, "value");
  const std::string name = base::json_get_text(nv, "name");
  // Recorded before the driver gets it, so that a program ended between the two leaves its way back;
  // a write that fails changed nothing, and its record is taken back.
  base::Json recorded = base::Json::array();
  // The callback runs during this call, before the write, so `recorded` shows afterwards whether a
  // record was made.
  base::Result<base::Json> undo = services.set_driver_setting(setting, value, [&](const base::Json& before) {
    recorded.push_back(before);
    services.record_driver_change(recorded);
  });
  if (!undo) {
    // A failure that came before the callback left no record, so there is nothing to take back.
    if (!recorded.empty()) services.retract_driver_change(recorded);
    report.errors.push_back(fmt::format("{}: {}", name, undo.error()));
    return false;
  }
  report.done.push_back(name);
  // The plan's reset carries the value 0, so the flag becomes false and the next plan no longer
  // offers the reset.
  checks::optimize_state_set(backend, {{"frl_by_app", value != 0}});
  return true;
}

// Three changes with the worker count among them give the extra opening sentence and "(3 ajustes,
// incluido RendererWorkerCount)"; without it both parts are empty.
std::string skipped_game_text(const base::Json& changes) {
  bool workers = false;
  for (const base::Json& change : changes) workers = workers || is_render_worker_change(change);
  return fmt::format(
      "{}No se cambió el archivo de configuración del juego ({}{}) porque el juego está abierto: el juego lo "
      "sobrescribe al salir. Cierra el juego y vuelve a pulsar «Optimizar».",
      workers ? "RendererWorkerCount no se modifica con el juego en ejecución. " : "",
      base::counted_text(changes.size(), "1 ajuste", "{} ajustes"),
      workers ? ", incluido RendererWorkerCount" : "");
}

// One change with either rule is enough; the caller then announces that the upscaler mode was
// rewritten.
bool changes_upscaler_mode(const base::Json& changes) {
  for (const base::Json& change : changes) {
    const auto rule = base::json_text(base::json_member(change, "rule"));
    if (rule && (*rule == "upmode" || *rule == "fsrmode")) return true;
  }
  return false;
}

// The game's file is left alone while the game runs: it rewrites the file when it exits.
base::Json apply_game_changes(const PlanChangeServices& services, const base::Json& plan,
                              const base::Json& changes, ChangeReport& report) {
  // The result is null unless the game was running, when it is the text for `skipped_game`. A
  // failed write also returns null, because its error goes to the report.
  if (changes.empty()) return base::Json();
  // Asked again here instead of using the plan's `game_blocked`, since the game may have been
  // started in the meantime. Without the callback the game counts as closed.
  if (services.plan.is_game_running && services.plan.is_game_running()) return skipped_game_text(changes);
  base::Result<std::size_t> written = write_game_changes(services, changes);
  if (!written) {
    report.errors.push_back(fmt::format("Archivo del juego: {}", written.error()));
    return base::Json();
  }
  // Only after a successful write: a failed one must not trigger the follow-up for a new mode.
  if (changes_upscaler_mode(changes) && services.upscaler_mode_written) services.upscaler_mode_written();
  // The count is the one the writer returned, not the number of changes requested.
  report.done.push_back(
      *written == 1
          ? fmt::format("1 ajuste del juego en {}", base::json_get_text(plan, "game_file"))
          : fmt::format("{} ajustes del juego en {}", *written, base::json_get_text(plan, "game_file")));
  return base::Json();
}

void switch_off_windows_steps(const PlanChangeServices& services, const base::Json& plan,
                              const std::optional<std::set<std::string>>& selection, ChangeReport& report) {
  std::vector<std::string> ids;
  for (const base::Json& item : base::json_get_array(plan, "windows")) {
    const auto id = base::json_text(base::json_member(item, "id"));
    if (id && (!selection || selection->contains(std::string(*id)))) ids.emplace_back(*id);
  }
  if (ids.empty()) return;
  // One call can return both successes and failures, so both lists are reported.
  const TweaksOffOutcome outcome = services.switch_off_tweaks(ids);
  if (!outcome.done.empty()) {
    report.done.push_back(fmt::format(
        "Windows ligero: {} ({})",
        base::counted_text(outcome.done.size(), "1 elemento desactivado", "{} elementos desactivados"),
        fmt::join(outcome.done, ", ")));
  }
  for (const std::string& error : outcome.errors) report.errors.push_back("Windows ligero · " + error);
}

// The optimisation itself, inside the change point optimize_apply holds open.
base::Json apply_optimization(common::Backend& backend, const PlanChangeServices& services,
                              const base::Json& body) {
  const base::Json* keep = base::json_member(body, "keep_fg");
  const bool keep_fg = keep && base::json_truthy(*keep);
  // The request contributes only keep_fg and the ticked ids. What each item does comes from this
  // fresh plan, so an item that is no longer needed, or that keep_fg filters out, is not applied
  // even if it was ticked.
  base::Json plan = optimize_preview(backend, services.plan, keep_fg);
  // The three lists are independent: leaving one out of the request selects every item of that
  // kind, while sending it empty selects none.
  const auto steps_sel = requested_ids(body, "step_ids");
  const auto games_sel = requested_ids(body, "game_uids");
  const auto slim_sel = requested_ids(body, "slim_ids");
  const std::string cpu = services.cpu_name ? services.cpu_name() : std::string();

  ChangeReport report;
  const base::Json& planned_manual = base::json_get_array(plan, "manual");
  report.manual = planned_manual.empty() ? base::Json::array() : planned_manual;

  base::Json bf6_steps = base::Json::array();
  base::Json fix_steps = base::Json::array();
  // chosen_items returns copies, so moving the steps out leaves the plan intact for the parts
  // below.
  for (base::Json& step : chosen_items(plan, "steps", "id", steps_sel)) {
    (is_bf6_step(step) ? bf6_steps : fix_steps).push_back(std::move(step));
  }
  apply_bf6_steps(services, bf6_steps, report);
  run_fix_steps(services, fix_steps, cpu, report);

  const base::Json* nv = base::json_member(plan, "nv");
  const bool driver_limit_chosen = !steps_sel || steps_sel->contains(std::string(kDriverLimitStep));
  bool driver_limit_failed = false;
  // `nv` is null when no reset is planned, so a ticked "nv_frl" alone does not reach the driver
  // here.
  if (nv && base::json_truthy(*nv) && driver_limit_chosen) {
    driver_limit_failed = !reset_driver_limit(backend, services, *nv, report);
  }

  const base::Json skipped_game =
      apply_game_changes(services, plan, chosen_items(plan, "game_changes", "uid", games_sel), report);
  switch_off_windows_steps(services, plan, slim_sel, report);

  // Ticking the driver's limit clears the record of it, unless its reset failed just now: the limit
  // is still in force then.
  if (steps_sel && steps_sel->contains(std::string(kDriverLimitStep)) && !driver_limit_failed) {
    // Needed when "nv_frl" was an ordinary fix step, because reset_driver_limit did not run then.
    // After a successful reset it only repeats the same value.
    checks::optimize_state_set(backend, {{"frl_by_app", false}});
  }
  // The last write of the state: the file then holds the earlier ones too, or none of them.
  const std::error_code not_saved = checks::optimize_state_set(
      backend,
      {{"profile", "competitivo"}, {"optimized_at", services.local_time ? services.local_time() : ""}});
  if (services.refresh_green) services.refresh_green();

  base::Json reply = base::Json::object();
  // A state that could not be saved makes the reply not ok even when every change went through;
  // the message then explains it.
  reply["ok"] = report.errors.empty() && !not_saved;
  reply["done"] = report.done;
  reply["errors"] = report.errors;
  reply["reboot"] = report.reboot;
  reply["manual"] = report.manual;
  reply["manual_how"] = report.manual_how;
  reply["msg"] = change_summary(report.done.size() == 1
                                    ? std::string("Listo: 1 cambio aplicado.")
                                    : fmt::format("Listo: {} cambios aplicados.", report.done.size()),
                                report);
  // The changes stay made; only the record of when they were made is lost at the next start.
  if (not_saved) reply["msg"] = reply["msg"].get<std::string>() + " " + std::string(kRecordNotSaved);
  reply["skipped_game"] = skipped_game;
  return reply;
}

}  // namespace

// An empty list gives an empty set, which callers treat as nothing ticked, unlike a missing list.
// Elements that are not text are skipped and duplicates merge: ["a", 3, "a"] gives {"a"}.
std::optional<std::set<std::string>> requested_ids(const base::Json& body, std::string_view key) {
  const base::Json* list = base::json_array(base::json_member(body, key));
  if (!list) return std::nullopt;
  std::set<std::string> ids;
  for (const base::Json& element : *list) {
    if (element.is_string()) ids.insert(element.get<std::string>());
  }
  return ids;
}

base::Json optimize_apply(common::Backend& backend, const PlanChangeServices& services,
                          const base::Json& body) {
  services.begin_change("Optimizar PC", "optimizar");
  base::Json reply = apply_optimization(backend, services, body);
  // The labels are the reply's finished items, so they can only be added after the work and must
  // go in before the commit.
  for (const base::Json& done : base::json_get_array(reply, "done")) {
    if (done.is_string()) services.add_label(done.get<std::string>());
  }
  services.commit_change();
  return reply;
}

bool rearm_dlss_after_mode_change(gamesettings::DlssState& state) {
  // Without measurements there is nothing to invalidate, so the state is unchanged and need not be
  // saved.
  if (state.meas.empty()) return false;
  // Computed before the reset below, while the measurements are still in the state.
  state.umode = gamesettings::dlss_mode_advice(state);
  // Each re-arming uses up one automatic measurement. With auto_left at 2 and nothing armed, it
  // drops to 1 and the measurements are cleared, so a second call returns false at once. With none
  // left, or one already armed, only the mode advice is refreshed, and that still needs saving.
  if (state.auto_left > 0 && !state.armed) {
    --state.auto_left;
    state.fails = 0;
    state.meas.clear();
    state.last.reset();
    state.armed = true;
    state.verify = true;
    state.started = false;
  }
  return true;
}

}  // namespace vq::home
