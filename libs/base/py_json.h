// JSON text and display texts as a program written in Python writes them: json.dumps
// with ensure_ascii off, repr() of floats, str() and repr() of values, and a reader that also takes
// the NaN and Infinity tokens of Python's json module.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"

namespace vq::base {

// Separators of capture files.
inline constexpr std::string_view kCaptureItemSeparator = ",";
inline constexpr std::string_view kCaptureKeySeparator = ":";
// Separators of every other Python-compatible file: the capture index, match files.
inline constexpr std::string_view kPyItemSeparator = ", ";
inline constexpr std::string_view kPyKeySeparator = ": ";

// Appends `value` on one line as json.dumps(value, ensure_ascii=False, separators=(item, key))
// writes it: keys in stored order, non-ASCII characters as UTF-8, doubles in repr() form.
void py_json_dumps(const Json& value, std::string_view item_separator, std::string_view key_separator,
                   std::string& out);

// Appends `text` as a JSON string literal, quotes included, by the same rules.
void py_json_escape(std::string_view text, std::string& out);

// Python's repr() of a finite double: 0.0, -0.0, 1e-05, 1e+16, 1.7976931348623157e+308.
std::string py_float_text(double x);

// Reads JSON text that may also hold NaN, Infinity and -Infinity outside strings (read as null).
std::optional<Json> parse_py_json(std::string_view text);

// The display text of a value as Python's str() gives it: None, True, False, a string without
// quotes, integers in decimal; a double whole and below 1e16 in magnitude with ".0", any other in
// plain positional digits (1e16 gives 1 and sixteen zeros, 1e-7 gives 0.0000001); arrays and
// objects as compact JSON text.
std::string py_str(const Json& value);
// The same text as `py_str`; both names are in use.
std::string py_str_plain(const Json& value);
// As `py_str`, except that an unsigned integer of 2^63 or more is written by the double rule.
std::string py_str_pad(const Json& value);
// As Python's str() exactly: doubles in repr() form, arrays and objects by `py_repr`.
std::string py_str_exact(const Json& value);

// Python's repr(): strings in single quotes with \ and ' escaped, arrays as [a, b], objects as
// {'key': value} with the key as stored, and the rest as `py_str_exact`.
std::string py_repr(const Json& value);

}  // namespace vq::base
