/*
 * Keeps the one analysis setup of the run in a publish-once slot shared by the install and read
 * functions, and binds the optimisation state's functions into the hooks the analysis reaches it
 * through.
 */
#include "analysis/analysis_setup.h"

#include "checks/optimize_rows.h"
#include "checks/optimize_state.h"

namespace vq::analysis {
namespace {

// A local static is built at the first call, so the slot is ready whatever order the program's
// other statics are set up in.
common::SetOnce<const AnalysisSetup>& setup_slot() {
  static common::SetOnce<const AnalysisSetup> slot;
  return slot;
}

}  // namespace

OptimizeAccess backend_optimize_access() {
  OptimizeAccess access;
  access.get = [](common::Backend& backend, std::string_view key) {
    return checks::optimize_state_get(backend, key);
  };
  access.set = [](common::Backend& backend, std::vector<std::pair<std::string, base::Json>> pairs) {
    return checks::optimize_state_set(backend, pairs);
  };
  access.update = [](common::Backend& backend, std::string_view key,
                     const std::function<void(base::Json&)>& change) {
    return checks::optimize_state_update(backend, key, change);
  };
  access.ignored_ids = [](common::Backend& backend) { return checks::optimize_ignored_ids(backend); };
  return access;
}

void install_analysis_setup(std::shared_ptr<const AnalysisSetup> setup) {
  setup_slot().publish(std::move(setup));
}

std::shared_ptr<const AnalysisSetup> analysis_setup() { return setup_slot().get(); }

}  // namespace vq::analysis
