/*
 * Carries out an optimisation's fixes and settings-file write through the callbacks in
 * PlanChangeServices, and words the result. run_fix_steps gathers outcomes in a ChangeReport that
 * the caller owns, and change_summary later reads its errors and reboot flag, so it has to be
 * called after everything has been reported.
 */
#include "home/plan_steps.h"

#include <fmt/format.h>

#include "base/json_lookup.h"
#include "base/json_tree.h"

namespace vq::home {
namespace {

// apply_game_config_edits answers success without writing when none of the file's lines is one of
// the settings; telling the player the settings were saved would be false.
constexpr const char* kNoLineMatched = "ninguna línea del archivo coincidió con los ajustes";

bool truthy_member(const base::Json& object, const char* key) {
  const base::Json* value = base::json_member(object, key);
  return value && base::json_truthy(*value);
}

std::string text_or_empty(const base::Json& object, const char* key) {
  return std::string(base::json_text(base::json_member(object, key)).value_or(""));
}

}  // namespace

void run_fix_steps(const PlanChangeServices& services, const base::Json& steps, const std::string& cpu_name,
                   ChangeReport& report) {
  if (!steps.is_array()) return;
  for (const base::Json& step : steps) {
    const base::Json result = services.run_fix(text_or_empty(step, "id"), cpu_name);
    const std::string text = fmt::format("{}: {}", text_or_empty(step, "name"), text_or_empty(result, "msg"));
    // Tested before `ok`, so a manual answer counts as neither done nor failed, and `continue`
    // also skips its reboot flag.
    if (result.is_object() && truthy_member(result, "manual")) {
      const base::Json* name = base::json_member(step, "name");
      // A step without a name still pushes a null, which keeps `manual` and `manual_how` the same
      // length, index for index.
      report.manual.push_back(name ? *name : base::Json());
      report.manual_how.push_back(text);
      continue;
    }
    const bool ok = base::json_bool(base::json_member(result, "ok")) == true;
    (ok ? report.done : report.errors).push_back(text);
    // Once set it stays set: one step that needs a restart is enough for the whole report.
    if (!report.reboot) report.reboot = truthy_member(step, "reboot") || truthy_member(result, "reboot");
  }
}

base::Result<std::size_t> write_game_changes(const PlanChangeServices& services, const base::Json& changes) {
  const base::Json ctx =
      services.plan.game_config_context ? services.plan.game_config_context() : base::Json();
  const std::string path = text_or_empty(ctx, "path");
  // The backups are recorded before the file changes, so that a program ended during the write still
  // puts the file back.
  auto written = services.apply_edits(path, changes, services.backup_folder, services.record_backups);
  if (!written) return base::failure(written.error());
  if (written->changed == 0) return base::failure(kNoLineMatched);
  return changes.size();
}

std::string change_summary(std::string head, const ChangeReport& report) {
  if (report.errors.size() == 1) head += " 1 no se pudo.";
  if (report.errors.size() > 1) head += fmt::format(" {} no se pudieron.", report.errors.size());
  if (report.reboot) head += " Reinicia la PC para que todo tome efecto.";
  return head;
}

// The same prefix is kept as kWorkerLabel in plan_game_changes.cpp; a reworded label has to change
// in both.
bool is_render_worker_change(const base::Json& change) {
  const auto label = base::json_text(base::json_member(change, "label"));
  return label && label->starts_with("Hilos de render");
}

}  // namespace vq::home
