// Values of a POST body as the routes take them: a missing key or a value of another kind gives the
// empty text, false or null, and the body itself may be any JSON value.
#pragma once

#include <string>
#include <string_view>

#include "base/json.h"

namespace vq::app {

// The key's value when it is text, else the empty text.
std::string body_text(const base::Json& body, std::string_view key);

// The key's value when it is a boolean, else false.
bool body_flag(const base::Json& body, std::string_view key);

// The key's value as it is, null when missing.
base::Json body_value(const base::Json& body, std::string_view key);

// True when the body is an object that has the key, whatever its value.
bool body_has(const base::Json& body, std::string_view key);

// The first `count` characters (not bytes) of a UTF-8 text.
std::string first_characters(std::string_view text, std::size_t count);

}  // namespace vq::app
