// The exact bytes an update manifest is signed over, and the texts of values in update messages.
#pragma once

#include <string>
#include <string_view>

#include "base/json.h"

namespace vq::update {

// Appends the value with no blanks, object members sorted by the bytes of their keys at every depth,
// integers in decimal, doubles by `py_float_repr`, texts by `json_escape_update`.
void canonical_json(const base::Json& value, std::string& out);

// Appends the text in double quotes: quote, backslash and characters below U+0020 escaped (\b \t \n
// \f \r, else \u00xx in lower case); everything else, the slash and non-ASCII included, as it is.
void json_escape_update(std::string_view text, std::string& out);

// The shortest text that reads back to `x`, in Python's repr() form; NaN, Infinity, -Infinity.
std::string py_float_repr(double x);

// None, True, False, integers in decimal, doubles by `py_float_repr`, texts without quotes, arrays
// and objects as compact JSON in stored order.
std::string py_str_update(const base::Json& value);

// The type name of a value in the diagnostics of a manifest: NoneType, bool, int, float, str, list, dict.
std::string_view json_type_name(const base::Json& value);

}  // namespace vq::update
