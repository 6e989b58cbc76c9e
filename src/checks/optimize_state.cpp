#include "checks/optimize_state.h"

#include "base/json_lookup.h"
#include "checks/optimize_rows.h"
#include "core/state_files.h"

namespace vq::checks {
namespace {

using base::Json;

// The whole object as the file holds it. The rename of write_file_atomic means a reader never sees
// half a file; the lock held by the callers means two writers never share the temporary file.
std::error_code store_locked(const common::Backend& backend, const Json& state) {
  return core::write_file_atomic(backend.optimize_path, base::json_indented(state, 2));
}

Json& state_object(Json& state) {
  if (!state.is_object()) state = Json::object();
  return state;
}

}  // namespace

Json optimize_state_get(common::Backend& backend, std::string_view key) {
  const auto state = backend.optimize.lock();
  const Json* value = base::json_member(*state, key);
  return value != nullptr ? *value : Json(nullptr);
}

std::error_code optimize_state_set(common::Backend& backend,
                                   const std::vector<std::pair<std::string, Json>>& pairs) {
  const auto state = backend.optimize.lock();
  Json& object = state_object(*state);
  for (const auto& [key, value] : pairs) object[key] = value;
  return store_locked(backend, object);
}

std::error_code optimize_state_update(common::Backend& backend, std::string_view key,
                                      const std::function<void(Json& value)>& change) {
  const auto state = backend.optimize.lock();
  Json& object = state_object(*state);
  const std::string name(key);
  Json value = object.contains(name) ? object[name] : Json(nullptr);
  change(value);
  object[name] = std::move(value);
  return store_locked(backend, object);
}

std::vector<std::string> optimize_ignored_ids(common::Backend& backend) {
  return ignored_ids_of(optimize_state_get(backend, "ignored"));
}

Json reverted_checks(common::Backend& backend, const Json& rows) {
  return reverted_checks_of(optimize_state_get(backend, "green_ids"), rows);
}

}  // namespace vq::checks
