// Unicode character classes and case mapping, from tables generated at build time from the Unicode
// character database (Debian's unicode-data, cmake/unicode_tables.py).
#pragma once

#include <string>
#include <string_view>

namespace vq::base {

// The White_Space property (PropList.txt).
bool is_white_space(char32_t c);
// Python's str.isspace(): White_Space and the separators U+001C to U+001F.
bool is_py_space(char32_t c);
// The derived properties Alphabetic, Lowercase and Uppercase (DerivedCoreProperties.txt).
bool is_alphabetic(char32_t c);
bool is_lowercase(char32_t c);
bool is_uppercase(char32_t c);
// General categories Nd, Nl and No; Nd alone.
bool is_numeric(char32_t c);
bool is_decimal_digit(char32_t c);
// Alphabetic or numeric.
bool is_alphanumeric(char32_t c);

// Full case mappings without language or context rules (SpecialCasing.txt's unconditional rows over
// UnicodeData.txt's simple ones): "ß" upper-cases to "SS". A character without a mapping maps to itself.
std::u32string to_upper(char32_t c);
std::u32string to_lower(char32_t c);
std::u32string to_upper(std::u32string_view text);
std::u32string to_lower(std::u32string_view text);
// The same on UTF-8 text (invalid sequences become U+FFFD).
std::string to_upper_utf8(std::string_view text);
std::string to_lower_utf8(std::string_view text);

// UTF-8 text without White_Space characters at its ends; at its start; at its end.
std::string_view trim_white_space(std::string_view text);
std::string_view trim_white_space_start(std::string_view text);
std::string_view trim_white_space_end(std::string_view text);

// ASCII only: A-Z to a-z, every other byte kept; comparison ignoring ASCII case.
std::string ascii_lower(std::string_view text);
bool ascii_iequals(std::string_view a, std::string_view b);

}  // namespace vq::base
