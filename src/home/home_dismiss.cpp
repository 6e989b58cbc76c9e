#include "home/home_dismiss.h"

#include <string>

#include "base/json_lookup.h"
#include "checks/optimize_state.h"

namespace vq::home {

base::Json api_home_dismiss(common::Backend& backend, const base::Json& body) {
  const std::string kind(base::json_text(base::json_member(body, "kind")).value_or(""));
  const base::Json* given = base::json_member(body, "key");
  const base::Json key = given ? *given : base::Json();
  // One locked step for `seen`, so that two dismissals of different kinds both stay.
  const std::error_code seen_error = checks::optimize_state_update(backend, "seen", [&](base::Json& seen) {
    if (!seen.is_object()) seen = base::Json::object();
    seen[kind] = key;
  });
  const std::error_code dismiss_error = checks::optimize_state_set(backend, {{"dismiss_" + kind, key}});
  // Closed for this run either way; a notice the disk did not take comes back at the next start.
  if (seen_error || dismiss_error) return base::Json{{"ok", false}, {"msg", checks::kChoiceNotSaved}};
  return base::Json{{"ok", true}};
}

}  // namespace vq::home
