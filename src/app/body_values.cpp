/*
 * Thin readers over the base JSON lookups that let a route take a value without checking the
 * body's shape first.
 */
#include "app/body_values.h"

#include "base/json_lookup.h"
#include "base/utf8.h"

namespace vq::app {

std::string body_text(const base::Json& body, std::string_view key) { return base::json_get_text(body, key); }

bool body_flag(const base::Json& body, std::string_view key) { return base::json_get_bool(body, key, false); }

base::Json body_value(const base::Json& body, std::string_view key) {
  // A missing key and a stored null both come out as null here; body_has tells them apart.
  const base::Json* value = base::json_member(body, key);
  return value ? *value : base::Json(nullptr);
}

bool body_has(const base::Json& body, std::string_view key) {
  return base::json_member(body, key) != nullptr;
}

std::string first_characters(std::string_view text, std::size_t count) {
  return std::string(base::utf8_prefix(text, count));
}

}  // namespace vq::app
