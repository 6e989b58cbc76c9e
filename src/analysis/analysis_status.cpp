#include "analysis/analysis_status.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <mutex>

#include "analysis/analysis_builder.h"
#include "analysis/analysis_changes.h"
#include "analysis/analysis_step.h"
#include "analysis/analysis_worker.h"
#include "analysis/ignore_marks.h"
#include "base/json_lookup.h"
#include "base/json_tree.h"
#include "checks/nvidia_driver_checks.h"
#include "checks/optimize_rows.h"
#include "checks/optimize_state.h"
#include "common/job_start.h"
#include "core/state_files.h"
#include "core/topic_log.h"

namespace vq::analysis {
namespace {

using common::Backend;

bool has_checks(const base::Json& analysis) {
  const base::Json* checks = base::json_member(analysis, "checks");
  return checks != nullptr && base::json_truthy(*checks);
}

std::vector<std::string> ignored_ids(Backend& backend, const AnalysisSetup& setup) {
  return setup.optimize.ignored_ids ? setup.optimize.ignored_ids(backend) : std::vector<std::string>{};
}

bool start_worker(const common::SharedBackend& backend, const AnalysisSetup& setup) {
  // The status is asked of the setup of this run; a copy keeps it alive for the thread.
  return start_analysis_worker(backend, std::make_shared<const AnalysisSetup>(setup), analysis_builder);
}

// The whole seconds a slow run has lasted, when it is slow; logs its slowness once per run.
std::optional<std::string> slow_run_text(Backend& backend, const AnalysisSetup& setup) {
  auto started = backend.analysis_started.lock();
  if (!started->started) return std::nullopt;
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - *started->started);
  if (elapsed.count() < kSlowRunSecs) return std::nullopt;
  if (!started->slow_logged) {
    started->slow_logged = true;
    core::append_log_line(setup.revision_log(),
                          fmt::format("revisión lenta: {} s en «{}»", elapsed.count(), analysis_step()));
  }
  return analysis_step();
}

// The result the page keeps showing while a pass runs: this run's last one, else the saved one.
std::optional<base::Json> previous_result(Backend& backend) {
  std::optional<base::Json> previous = backend.analysis.snapshot();
  if (!previous || !has_checks(*previous)) previous = backend.saved_analysis.snapshot();
  if (!previous || !has_checks(*previous)) return std::nullopt;
  return previous;
}

// Who asks while a pass runs: the checks page keeps the previous result on the page, with the pass's
// stage; the report waits for the pass unless it is slow.
enum class Reader { page, report };

// Only without a previous result (or, for the report, before the pass is slow) is the answer a bare
// "pending".
base::Json while_running(Backend& backend, const AnalysisSetup& setup, Reader reader) {
  const std::optional<std::string> slow = slow_run_text(backend, setup);
  std::optional<base::Json> previous;
  if (slow || reader == Reader::page) previous = previous_result(backend);
  if (previous) {
    // The list as stored now: a row ignored while the pass runs shows so at once.
    apply_ignore_marks((*previous)["checks"], ignored_ids(backend, setup));
    // What changed belongs to the result the pass is replacing; the new one may tell otherwise.
    previous->erase("changes");
    if (slow) {
      (*previous)["slow"] = *slow;
      (*previous)["bg"] = false;
    } else {
      (*previous)["bg"] = true;
      (*previous)["step"] = analysis_step();
    }
    (*previous)["cached"] = true;
    return std::move(*previous);
  }
  const bool saved = backend.saved_analysis.lock()->has_value();
  // The stage lets the page show how far the run has come.
  return base::Json{{"pending", true}, {"bg", saved}, {"step", analysis_step()}};
}

// The saved result as the page shows it, or "never" without one.
base::Json saved_shown(Backend& backend, const AnalysisSetup& setup, bool refreshing) {
  std::optional<base::Json> saved = backend.saved_analysis.snapshot();
  if (!saved) return base::Json{{"never", true}};
  base::Json& checks = (*saved)["checks"];
  if (!checks.is_array()) checks = base::Json::array();
  apply_ignore_marks(checks, ignored_ids(backend, setup));
  (*saved)["cached"] = true;
  (*saved)["bg"] = refreshing;
  return std::move(*saved);
}

// Read once a run. A pass of this run that ended without a result (it failed) leaves the saved one
// on the page, not "never reviewed".
base::Json from_saved_file(const common::SharedBackend& backend, const AnalysisSetup& setup) {
  if (backend->saved_tried.exchange(true)) return saved_shown(*backend, setup, false);
  std::optional<base::Json> saved = core::read_json_file(setup.saved_file());
  if (!saved || !saved->is_object() || !has_checks(*saved)) return base::Json{{"never", true}};
  // Until this run's own analysis ends, what reads the live copy of its facts (the engine's monitor
  // for the input-lag chain, the processor's name) takes them from the saved one, as `cached_info` does.
  if (const base::Json* info = base::json_member(*saved, "info"); info != nullptr && info->is_object()) {
    auto live_info = backend->live->analysis_info.lock();
    if (live_info->empty()) *live_info = *info;
  }
  *backend->saved_analysis.lock() = std::move(*saved);
  const bool refreshing = start_worker(backend, setup);
  return saved_shown(*backend, setup, refreshing);
}

bool has_error(const base::Json& analysis) {
  const base::Json* error = base::json_member(analysis, "error");
  return error != nullptr && !error->is_null();
}

// The first good result after a saved one is compared with it once, and what changed is kept with that
// result for the rest of the run: every reader, the checks page above all, gets the same list however
// many asked before. A failed pass is no ground for a comparison; the saved result waits for a good one.
base::Json with_changes(Backend& backend) {
  auto cached = backend.analysis.lock();
  base::Json& current = **cached;
  if (current.contains("changes")) return current;
  std::optional<base::Json> saved;
  {
    auto slot = backend.saved_analysis.lock();
    if (!slot->has_value() || has_error(current)) return current;
    saved = std::move(*slot);
    slot->reset();
  }
  current["changes"] = analysis_changes(*saved, current);
  return current;
}

// The same list for a reader that must leave the comparison to the checks page, which has not had it yet.
base::Json with_changes_kept(Backend& backend) {
  base::Json current = *backend.analysis.snapshot();
  if (current.contains("changes")) return current;
  const std::optional<base::Json> saved = backend.saved_analysis.snapshot();
  if (saved && !has_error(current)) current["changes"] = analysis_changes(*saved, current);
  return current;
}

base::Json result_of_now(const common::SharedBackend& backend, const AnalysisSetup& setup, Reader reader,
                         base::Json (*finish)(Backend&)) {
  if (analysis_running(*backend)) return while_running(*backend, setup, reader);
  if (!backend->analysis.lock()->has_value()) return from_saved_file(backend, setup);
  return finish(*backend);
}

// The result as it is shown now: the rows that tell of the DLSS measurement follow the measurement held
// now, which arming, a measured match or a chosen preset change without a new analysis.
base::Json current_status(const common::SharedBackend& backend, const AnalysisSetup& setup, Reader reader,
                          base::Json (*finish)(Backend&)) {
  base::Json status = result_of_now(backend, setup, reader, finish);
  if (base::Json* checks = base::json_member(status, "checks"); checks != nullptr)
    checks::refresh_dlss_rows(*checks);
  return status;
}

}  // namespace

base::Json analysis_status(const common::SharedBackend& backend, const AnalysisSetup& setup, bool refresh) {
  if (refresh) {
    if (!start_worker(backend, setup)) return base::Json{{"error", std::string(common::kJobNotStarted)}};
    return base::Json{{"pending", true}};
  }
  return current_status(backend, setup, Reader::page, with_changes);
}

base::Json analysis_status_for_report(const common::SharedBackend& backend, const AnalysisSetup& setup) {
  return current_status(backend, setup, Reader::report, with_changes_kept);
}

base::Json api_checks_ignore(const common::SharedBackend& backend, const AnalysisSetup& setup,
                             const base::Json& body) {
  const std::optional<std::string_view> id = base::json_text(base::json_member(body, "id"));
  if (!id || id->empty()) return base::Json{{"ok", false}};
  // Read, changed and stored in one step: two toggles at once must not lose one another's change.
  std::error_code not_saved;
  if (setup.optimize.update)
    not_saved = setup.optimize.update(*backend, "ignored", [&](base::Json& stored) {
      std::vector<std::string> ids = checks::ignored_ids_of(stored);
      ids.erase(std::remove(ids.begin(), ids.end(), *id), ids.end());
      if (base::json_bool(base::json_member(body, "on")) != false) ids.emplace_back(*id);
      stored = base::Json::array();
      for (const std::string& each : ids) stored.push_back(each);
    });
  {
    // Held while the file is written, so a pass cannot replace the result halfway.
    auto cached = backend->analysis.lock();
    if (cached->has_value()) {
      base::Json* checks = base::json_member(**cached, "checks");
      // The list as stored now: a toggle that finished in between counts too.
      if (checks != nullptr) apply_ignore_marks(*checks, ignored_ids(*backend, setup));
      // The file keeps the review alone: what changed is told of this run's result only.
      base::Json stored = **cached;
      stored.erase("changes");
      (void)core::write_json_atomic(setup.saved_file(), stored);
    }
  }
  base::Json reply = analysis_status(backend, setup, false);
  // The row is marked for this run either way; the disk not taking it is told, as any failed save.
  reply["ok"] = !not_saved;
  if (not_saved) reply["msg"] = checks::kChoiceNotSaved;
  return reply;
}

}  // namespace vq::analysis
