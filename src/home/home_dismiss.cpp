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
  checks::optimize_state_update(backend, "seen", [&](base::Json& seen) {
    if (!seen.is_object()) seen = base::Json::object();
    seen[kind] = key;
  });
  checks::optimize_state_set(backend, {{"dismiss_" + kind, key}});
  return base::Json{{"ok", true}};
}

}  // namespace vq::home
