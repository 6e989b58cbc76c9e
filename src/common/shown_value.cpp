/*
 * Turns a JSON value, or none, into text for players, with both overloads meeting in the pointer
 * one.
 */
#include "common/shown_value.h"

#include "base/py_json.h"

namespace vq::common {

std::string shown_value(const base::Json* value, std::string_view missing) {
  // Must stay first, since the lines below dereference `value`.
  if (value == nullptr || value->is_null()) return std::string(missing);
  if (value->is_boolean()) return value->get<bool>() ? "Sí" : "No";
  return base::py_str(*value);
}

std::string shown_value(const base::Json& value, std::string_view missing) {
  return shown_value(&value, missing);
}

}  // namespace vq::common
