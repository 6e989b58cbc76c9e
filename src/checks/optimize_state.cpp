#include "checks/optimize_state.h"

#include "base/json_lookup.h"
#include "checks/check_ranking.h"
#include "core/state_files.h"

namespace vq::checks {
namespace {

using base::Json;

// The whole object as the file holds it. The rename of write_file_atomic means a reader never sees
// half a file; the lock held by the callers means two writers never share the temporary file.
void store_locked(const common::Backend& backend, const Json& state) {
  (void)core::write_file_atomic(backend.optimize_path, base::json_indented(state, 2));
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

void optimize_state_set(common::Backend& backend, const std::vector<std::pair<std::string, Json>>& pairs) {
  const auto state = backend.optimize.lock();
  Json& object = state_object(*state);
  for (const auto& [key, value] : pairs) object[key] = value;
  store_locked(backend, object);
}

void optimize_state_update(common::Backend& backend, std::string_view key,
                           const std::function<void(Json& value)>& change) {
  const auto state = backend.optimize.lock();
  Json& object = state_object(*state);
  const std::string name(key);
  Json value = object.contains(name) ? object[name] : Json(nullptr);
  change(value);
  object[name] = std::move(value);
  store_locked(backend, object);
}

bool optimize_row_order(const Json& a, const Json& b) {
  const std::uint32_t class_a = check_priority(a);
  const std::uint32_t class_b = check_priority(b);
  if (class_a != class_b) return class_a > class_b;
  const bool red_a = base::json_text(base::json_member(a, "status")) == "red";
  const bool red_b = base::json_text(base::json_member(b, "status")) == "red";
  return red_a && !red_b;
}

}  // namespace vq::checks
