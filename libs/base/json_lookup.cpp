/*
 * Looks up members, elements and typed values in JSON without throwing on a wrong shape. A keyed
 * getter chains two steps: `json_member` finds the member or gives a null pointer, then a kind
 * check such as `json_int` passes that null on as an empty result, and the caller's default fills
 * in. Results that are pointers, references or views point into the value looked in, so they hold
 * only while it lives unchanged; the shared fallbacks are function-level statics and outlast the
 * call.
 */
#include "base/json_lookup.h"

#include <limits>
#include <utility>

namespace vq::base {

const Json* json_member(const Json& value, std::string_view key) {
  if (!value.is_object()) return nullptr;
  // Walks the members in order, comparing each key with the view directly, so a look-up costs time
  // in proportion to the object's size.
  for (const auto& member : *value.get_ptr<const Json::object_t*>()) {
    if (member.first == key) return &member.second;
  }
  return nullptr;
}

const Json* json_member(const Json* value, std::string_view key) {
  return value ? json_member(*value, key) : nullptr;
}

Json* json_member(Json& value, std::string_view key) {
  // Casting const away is sound here because `value` came in as non-const.
  return const_cast<Json*>(json_member(static_cast<const Json&>(value), key));
}

const Json& member_or_null(const Json& value, std::string_view key) {
  static const Json kNull;
  const Json* found = json_member(value, key);
  return found ? *found : kNull;
}

const Json& member_or_null(const Json* value, std::string_view key) {
  static const Json kNull;
  return value ? member_or_null(*value, key) : kNull;
}

Json member_or_null(Json&& value, std::string_view key) {
  // A named rvalue reference is an lvalue, so this picks the non-const overload and the member can
  // be moved out instead of copied.
  Json* found = json_member(value, key);
  return found ? std::move(*found) : Json();
}

const Json* json_element(const Json& value, std::size_t index) {
  if (!value.is_array()) return nullptr;
  const auto& items = *value.get_ptr<const Json::array_t*>();
  return index < items.size() ? &items[index] : nullptr;
}

std::optional<bool> json_bool(const Json* value) {
  if (!value || !value->is_boolean()) return std::nullopt;
  return *value->get_ptr<const Json::boolean_t*>();
}

std::optional<std::int64_t> json_int(const Json* value) {
  // `is_number_integer` is true for both the signed and the unsigned kind, so the stored kind
  // still has to be told apart below.
  if (!value || !value->is_number_integer()) return std::nullopt;
  if (value->is_number_unsigned()) {
    const std::uint64_t n = *value->get_ptr<const Json::number_unsigned_t*>();
    // 9223372036854775807 passes; 9223372036854775808 fits only the unsigned kind and gives
    // nothing rather than wrapping to a negative.
    if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(n);
  }
  return *value->get_ptr<const Json::number_integer_t*>();
}

std::optional<std::uint64_t> json_uint(const Json* value) {
  if (!value || !value->is_number_integer()) return std::nullopt;
  if (value->is_number_unsigned()) return *value->get_ptr<const Json::number_unsigned_t*>();
  const std::int64_t n = *value->get_ptr<const Json::number_integer_t*>();
  if (n < 0) return std::nullopt;
  return static_cast<std::uint64_t>(n);
}

std::optional<double> json_double(const Json* value) {
  if (!value || !value->is_number()) return std::nullopt;
  if (value->is_number_float()) return *value->get_ptr<const Json::number_float_t*>();
  // Integers beyond 2^53 may be rounded to the nearest double.
  if (value->is_number_unsigned())
    return static_cast<double>(*value->get_ptr<const Json::number_unsigned_t*>());
  return static_cast<double>(*value->get_ptr<const Json::number_integer_t*>());
}

std::optional<std::string_view> json_text(const Json* value) {
  if (!value || !value->is_string()) return std::nullopt;
  return std::string_view(*value->get_ptr<const Json::string_t*>());
}

const Json* json_object(const Json* value) { return value && value->is_object() ? value : nullptr; }

const Json* json_array(const Json* value) { return value && value->is_array() ? value : nullptr; }

bool json_get_bool(const Json& object, std::string_view key, bool fallback) {
  return json_bool(json_member(object, key)).value_or(fallback);
}

std::int64_t json_get_int(const Json& object, std::string_view key, std::int64_t fallback) {
  return json_int(json_member(object, key)).value_or(fallback);
}

std::uint64_t json_get_uint(const Json& object, std::string_view key, std::uint64_t fallback) {
  return json_uint(json_member(object, key)).value_or(fallback);
}

double json_get_double(const Json& object, std::string_view key, double fallback) {
  return json_double(json_member(object, key)).value_or(fallback);
}

std::string json_get_text(const Json& object, std::string_view key, std::string_view fallback) {
  // The view is copied into a string before returning, so the result does not depend on `object`
  // or `fallback`.
  return std::string(json_text(json_member(object, key)).value_or(fallback));
}

const Json& json_get_object(const Json& object, std::string_view key) {
  // Static because a reference to it is returned; a local would be gone by the time the caller
  // reads it.
  static const Json kEmpty = Json::object();
  const Json* found = json_object(json_member(object, key));
  return found ? *found : kEmpty;
}

const Json& json_get_array(const Json& object, std::string_view key) {
  static const Json kEmpty = Json::array();
  const Json* found = json_array(json_member(object, key));
  return found ? *found : kEmpty;
}

}  // namespace vq::base
