/*
 * Copies the ids of the green checks out of the live analysis and stores them in the state, after
 * an analysis has been run or waited for; the detached variant wraps the same sequence in a
 * thread.
 */
#include "home/green_refresh.h"

#include "analysis/analysis_worker.h"
#include "base/json_lookup.h"
#include "checks/optimize_state.h"
#include "core/thread.h"

namespace vq::home {

base::Json green_check_ids(common::Backend& backend) {
  base::Json ids = base::Json::array();
  // The lock is held until the return because `rows` points into the analysis.
  const auto analysis = backend.analysis.lock();
  if (!analysis->has_value()) return ids;
  const base::Json* rows = base::json_array(base::json_member(**analysis, "checks"));
  if (!rows) return ids;
  for (const base::Json& row : *rows) {
    const auto status = base::json_text(base::json_member(row, "status"));
    const base::Json* id = base::json_member(row, "id");
    if (status && *status == "green") ids.push_back(id ? *id : base::Json());
  }
  return ids;
}

void store_green_ids(common::Backend& backend) {
  base::Json ids = green_check_ids(backend);  // the analysis lock is released before the state's is taken
  checks::optimize_state_set(backend, {{"green_ids", std::move(ids)}});
}

void refresh_green_ids(const common::SharedBackend& backend) {
  analysis::run_or_wait_for_analysis(*backend);
  store_green_ids(*backend);
}

void start_green_refresh(const common::SharedBackend& backend) {
  // The capture is by value, so the thread keeps its own handle after the caller's reference is
  // gone.
  core::start_detached_thread("verdes", [backend] { refresh_green_ids(backend); });
}

}  // namespace vq::home
