// Typed look-ups of the JSON records that start-up and exit read: a missing key or a value of
// another kind gives nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"

namespace vq::app {

// The member `key` of an object; nothing when `value` is not an object or lacks it.
const base::Json* member(const base::Json& value, std::string_view key);

// A JSON integer that is not negative (a float such as 8765.0 is not one).
std::optional<std::uint64_t> non_negative_integer(const base::Json* value);

// A JSON integer of the signed 64-bit range.
std::optional<std::int64_t> signed_integer(const base::Json* value);

std::optional<std::string> text_value(const base::Json* value);

// True only for the boolean true / false respectively.
bool is_true(const base::Json* value);
bool is_false(const base::Json* value);

}  // namespace vq::app
