// What a game patch undid, written again: the fixes and game settings of the checks that were green
// after the last optimisation and are not any more. Frame generation is not kept, and neither the
// driver's limit nor Windows ligero is touched.
#include <fmt/format.h>

#include <set>
#include <string>

#include "base/json_lookup.h"
#include "checks/optimize_state.h"
#include "home/plan_apply.h"
#include "home/plan_steps.h"

namespace vq::home {
namespace {

constexpr const char* kNothingChanged = "No había ajustes cambiados que reaplicar.";
constexpr const char* kOnlyManual = "Los elementos cambiados requieren revisión manual (no son automáticos).";
// Before this run's first review ends, Inicio lists what changed from the review saved by an earlier
// run; which of those settings a patch undid is known only once the new one is done.
constexpr const char* kReviewRunning =
    "La revisión de tu PC aún no terminó: pulsa «Reaplicar ajustes» otra vez cuando termine.";

base::Json live_rows(common::Backend& backend) {
  const std::optional<base::Json> analysis = backend.analysis.snapshot();
  if (!analysis) return base::Json::array();
  const base::Json* rows = base::json_array(base::json_member(*analysis, "checks"));
  return rows ? *rows : base::Json::array();
}

std::set<std::string> reverted_ids(common::Backend& backend) {
  std::set<std::string> ids;
  for (const base::Json& row : checks::reverted_checks(backend, live_rows(backend))) {
    if (const auto id = base::json_text(base::json_member(row, "id"))) ids.emplace(*id);
  }
  return ids;
}

bool step_reverted(const base::Json& step, const std::set<std::string>& ids) {
  const auto id = base::json_text(base::json_member(step, "id"));
  return id && ids.contains(std::string(*id));
}

// A game change answers the check of its own setting, or the render-thread check.
bool change_reverted(const base::Json& change, const std::set<std::string>& ids) {
  const std::string uid(base::json_text(base::json_member(change, "uid")).value_or(""));
  if (ids.contains("cfg_" + uid)) return true;
  return ids.contains("render_workers") && is_render_worker_change(change);
}

base::Json nothing_reply(const char* msg) {
  return base::Json{
      {"ok", true}, {"done", base::Json::array()}, {"errors", base::Json::array()}, {"msg", msg}};
}

}  // namespace

base::Json optimize_reapply_changed(common::Backend& backend, const PlanChangeServices& services) {
  if (!backend.analysis.lock()->has_value()) {
    return base::Json{{"ok", false},
                      {"done", base::Json::array()},
                      {"errors", base::Json::array()},
                      {"msg", kReviewRunning}};
  }
  const std::set<std::string> ids = reverted_ids(backend);
  if (ids.empty()) return nothing_reply(kNothingChanged);

  services.begin_change("Reaplicar ajustes tras parche", "optimizar");
  const base::Json plan = optimize_preview(backend, services.plan, false);
  base::Json steps = base::Json::array();
  for (const base::Json& step : base::json_get_array(plan, "steps")) {
    if (step_reverted(step, ids)) steps.push_back(step);
  }
  base::Json changes = base::Json::array();
  for (const base::Json& change : base::json_get_array(plan, "game_changes")) {
    if (change_reverted(change, ids)) changes.push_back(change);
  }
  if (steps.empty() && changes.empty()) {
    services.commit_change();
    return nothing_reply(kOnlyManual);
  }

  ChangeReport report;
  run_fix_steps(services, steps, services.cpu_name ? services.cpu_name() : std::string(), report);
  if (!changes.empty()) {
    const base::Result<std::size_t> written = write_game_changes(services, changes);
    if (written) {
      const std::string file = base::json_get_text(plan, "game_file");
      report.done.push_back(*written == 1
                                ? fmt::format("1 ajuste del juego reaplicado en {}", file)
                                : fmt::format("{} ajustes del juego reaplicados en {}", *written, file));
    } else {
      report.errors.push_back(fmt::format("Archivo del juego: {}", written.error()));
    }
  }
  for (const base::Json& done : report.done) services.add_label(done.get<std::string>());
  if (services.refresh_green) services.refresh_green();

  base::Json reply = base::Json::object();
  reply["ok"] = report.errors.empty();
  reply["done"] = report.done;
  reply["errors"] = report.errors;
  reply["reboot"] = report.reboot;
  reply["msg"] =
      change_summary(report.done.size() == 1
                         ? std::string("Listo: 1 ajuste cambiado se reaplicó.")
                         : fmt::format("Listo: {} ajustes cambiados se reaplicaron.", report.done.size()),
                     report);
  services.commit_change();
  return reply;
}

}  // namespace vq::home
