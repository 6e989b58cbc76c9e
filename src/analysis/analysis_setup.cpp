#include "analysis/analysis_setup.h"

#include "base/json_lookup.h"
#include "core/state_files.h"

namespace vq::analysis {
namespace {

common::SetOnce<const AnalysisSetup>& setup_slot() {
  static common::SetOnce<const AnalysisSetup> slot;
  return slot;
}

}  // namespace

OptimizeAccess backend_optimize_access() {
  OptimizeAccess access;
  access.get = [](common::Backend& backend, std::string_view key) -> base::Json {
    const auto state = backend.optimize.lock();
    const base::Json* value = base::json_member(*state, key);
    return value != nullptr ? *value : base::Json(nullptr);
  };
  access.set = [](common::Backend& backend, std::vector<std::pair<std::string, base::Json>> pairs) {
    // Changed and stored in one locked step, so two changes never interleave their files.
    auto state = backend.optimize.lock();
    if (!state->is_object()) *state = base::Json::object();
    for (auto& [key, value] : pairs) (*state)[key] = std::move(value);
    (void)core::write_file_atomic(backend.optimize_path, base::json_indented(*state, 2));
  };
  access.ignored_ids = [](common::Backend& backend) {
    std::vector<std::string> ids;
    const auto state = backend.optimize.lock();
    if (const base::Json* ignored = base::json_array(base::json_member(*state, "ignored"))) {
      for (const base::Json& id : *ignored) {
        if (id.is_string()) ids.push_back(id.get<std::string>());
      }
    }
    return ids;
  };
  return access;
}

void install_analysis_setup(std::shared_ptr<const AnalysisSetup> setup) {
  setup_slot().publish(std::move(setup));
}

std::shared_ptr<const AnalysisSetup> analysis_setup() { return setup_slot().get(); }

}  // namespace vq::analysis
