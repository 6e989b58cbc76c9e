// The small text pieces every part of the technical report is made of: escaping, the value texts,
// the key/value rows and tolerant reads of the gathered record.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace vq::report {

// Marks a missing value on the page (an en dash).
inline constexpr std::string_view kPlaceholder = "\xE2\x80\x93";

// & < > and " as entities; everything else, the apostrophe included, as it is.
std::string html_escape(std::string_view text);

// One row of a key/value table; nothing when the value is blank or the placeholder.
std::string report_kv_row(std::string_view label, std::string_view value);

// The display text of a value: "–" for null, "Sí"/"No", integers as digits, other numbers with no
// decimals when within 1e-6 of a whole number else two, texts unless blank, the rest as compact JSON.
std::string report_value_text(const base::Json* value);

// The value down a chain of keys; null when a step is not an object or lacks the key.
const base::Json* report_at(const base::Json& root, std::initializer_list<std::string_view> keys);
std::string report_text(const base::Json& root, std::initializer_list<std::string_view> keys);
bool report_flag(const base::Json& root, std::initializer_list<std::string_view> keys, bool fallback);
// The array down the chain; an empty array when it is none.
const base::Json& report_list(const base::Json& root, std::initializer_list<std::string_view> keys);
// Shorthands for report_value_text and report_text of one member.
std::string vt(const base::Json& object, std::string_view key);
std::string text_of(const base::Json& object, std::string_view key);

// Bytes as MB below 1 GiB, GB with one decimal below 1 TiB, else TB with two; "–" for a value that
// is not a non-negative integer.
std::string size_text(const base::Json* bytes);

// A number with exactly `decimals` digits after the point, 0 standing in for a value that is none.
std::string fixed_of(const base::Json* value, int decimals);

// "{}" in the pattern replaced by the values, in order.
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values);

// The non-empty pieces joined with the separator.
std::string join_present(const std::vector<std::string>& pieces, std::string_view separator);

// The texts of an array (other elements skipped) joined with the separator.
std::string join_texts(const base::Json& list, std::string_view separator);

// The page's text of a key in the page's language, from the texts built into the program: a pair
// [Spanish, English], or one text the page shows in both; the key itself when there is none.
std::string_view report_word(std::string_view key, bool english);

}  // namespace vq::report
