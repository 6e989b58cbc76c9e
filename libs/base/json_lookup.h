// Tolerant look-ups in JSON of uncertain shape: a missing member, an index past the end or a value
// of another kind gives nothing, or the caller's default. Numbers are taken by kind: an integer
// look-up does not take 8.0, a number look-up takes every number.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"

namespace vq::base {

// The member `key` of an object; null when `value` is not an object or lacks it.
const Json* json_member(const Json& value, std::string_view key);
const Json* json_member(const Json* value, std::string_view key);
Json* json_member(Json& value, std::string_view key);

// The member `key` of an object, or a null that lives forever when `value` is not an object or lacks
// it. The reference is into `value`; from a temporary the member is taken out by value instead.
const Json& member_or_null(const Json& value, std::string_view key);
const Json& member_or_null(const Json* value, std::string_view key);
Json member_or_null(Json&& value, std::string_view key);

// The element `index` of an array; null when `value` is not an array or is shorter.
const Json* json_element(const Json& value, std::size_t index);

// The value as one kind; nothing for null or another kind.
std::optional<bool> json_bool(const Json* value);
std::optional<std::int64_t> json_int(const Json* value);    // an integer of the signed 64-bit range
std::optional<std::uint64_t> json_uint(const Json* value);  // an integer that is not negative
std::optional<double> json_double(const Json* value);       // any number, as a double
std::optional<std::string_view> json_text(const Json* value);
const Json* json_object(const Json* value);  // the value itself when it is an object
const Json* json_array(const Json* value);   // the value itself when it is an array

// Members of an object by kind, with the caller's default.
bool json_get_bool(const Json& object, std::string_view key, bool fallback);
std::int64_t json_get_int(const Json& object, std::string_view key, std::int64_t fallback);
std::uint64_t json_get_uint(const Json& object, std::string_view key, std::uint64_t fallback);
double json_get_double(const Json& object, std::string_view key, double fallback);
std::string json_get_text(const Json& object, std::string_view key, std::string_view fallback = {});
// The member when it is an object (or an array); else an empty object (or array) that lives forever.
const Json& json_get_object(const Json& object, std::string_view key);
const Json& json_get_array(const Json& object, std::string_view key);

}  // namespace vq::base
