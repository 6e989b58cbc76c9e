/*
 * Turns values of the gathered JSON record into page text. Reads go down a chain of keys through
 * report_at, and a missing or wrongly typed step ends in a fallback instead of an error, so the
 * sections can ask for a field without checking it first. Fixed wording comes from a table of
 * words parsed once from the program. Several functions return references or views into the record
 * or that table, which must outlive them.
 */
#include "report/report_text.h"

#include <cmath>
#include <limits>

#include "base/json_lookup.h"
#include "base/number_text.h"
#include "base/unicode.h"
#include "embedded/report_words.h"

namespace vq::report {
namespace {

constexpr double kWholeTolerance = 1e-6;
constexpr double kMiB = 1024.0 * 1024.0;
constexpr double kGiB = kMiB * 1024.0;
constexpr double kTiB = kGiB * 1024.0;

// A lasting null, so that report_word has something to refer to when the key is missing.
const base::Json& null_json() {
  static const base::Json null_value;
  return null_value;
}

// If the built-in table does not parse, an empty object takes its place and report_word falls back
// to the keys.
const base::Json& words() {
  static const base::Json table = base::parse_json(embedded::report_words()).value_or(base::Json::object());
  return table;
}

}  // namespace

std::string html_escape(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  // Working byte by byte is sound for UTF-8: the bytes of a multi-byte character are all 0x80 or
  // above and cannot match these four.
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string report_kv_row(std::string_view label, std::string_view value) {
  // Trimming serves the test only; the value is written with its spaces.
  if (base::trim_white_space(value).empty() || value == kPlaceholder) return {};
  return "<tr><td class=\"k\">" + html_escape(label) + "</td><td class=\"v\">" + html_escape(value) +
         "</td></tr>";
}

std::string report_value_text(const base::Json* value) {
  if (value == nullptr || value->is_null()) return std::string(kPlaceholder);
  if (value->is_boolean()) return value->get<bool>() ? "S\xC3\xAD" : "No";
  // Tried before the general number branch, so that large integers do not lose digits in a double.
  if (const auto whole = base::json_int(value)) return std::to_string(*whole);
  if (value->is_number()) {
    const double x = value->get<double>();
    const double nearest = std::round(x);
    // 2.9999999 is 1e-7 away from 3 and gives "3"; 2.5 gives "2.50".
    if (std::fabs(x - nearest) < kWholeTolerance) return base::format_fixed(nearest, 0);
    return base::format_fixed(x, 2);
  }
  if (value->is_string()) {
    const auto& text = value->get_ref<const std::string&>();
    if (base::trim_white_space(text).empty()) return std::string(kPlaceholder);
    return text;
  }
  return base::json_compact(*value);
}

const base::Json* report_at(const base::Json& root, std::initializer_list<std::string_view> keys) {
  // With no keys the result is the root itself. The pointer leads into `root`, so a temporary must
  // not be passed.
  const base::Json* at = &root;
  for (const auto key : keys) {
    at = base::json_member(at, key);
    if (at == nullptr) return nullptr;
  }
  return at;
}

std::string report_text(const base::Json& root, std::initializer_list<std::string_view> keys) {
  return std::string(base::json_text(report_at(root, keys)).value_or(""));
}

bool report_flag(const base::Json& root, std::initializer_list<std::string_view> keys, bool fallback) {
  return base::json_bool(report_at(root, keys)).value_or(fallback);
}

const base::Json& report_list(const base::Json& root, std::initializer_list<std::string_view> keys) {
  // Static, because the function returns a reference that has to outlive the call.
  static const base::Json empty = base::Json::array();
  const base::Json* list = base::json_array(report_at(root, keys));
  return list != nullptr ? *list : empty;
}

std::string vt(const base::Json& object, std::string_view key) {
  return report_value_text(base::json_member(object, key));
}

std::string text_of(const base::Json& object, std::string_view key) {
  return std::string(base::json_text(base::json_member(object, key)).value_or(""));
}

std::string size_text(const base::Json* bytes) {
  const auto n = base::json_uint(bytes);
  if (!n) return std::string(kPlaceholder);
  const double x = static_cast<double>(*n);
  // The unit is chosen before rounding: 1,610,612,736 bytes give "1.5 GB", while one byte less
  // than 1 GiB still gives "1024 MB".
  if (x < kGiB) return base::format_fixed(x / kMiB, 0) + " MB";
  if (x < kTiB) return base::format_fixed(x / kGiB, 1) + " GB";
  return base::format_fixed(x / kTiB, 2) + " TB";
}

std::string fixed_of(const base::Json* value, int decimals) {
  return base::format_fixed(base::json_double(value).value_or(0.0), decimals);
}

std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
  std::string out;
  auto next = values.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // Once the values run out, a further "{}" stays as text: "{} of {}" with only "3" gives "3 of
    // {}". Inserted values are not searched for "{}".
    if (pattern[i] == '{' && i + 1 < pattern.size() && pattern[i + 1] == '}' && next != values.end()) {
      out += *next++;
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

std::string join_present(const std::vector<std::string>& pieces, std::string_view separator) {
  std::string out;
  for (const auto& piece : pieces) {
    if (piece.empty()) continue;
    if (!out.empty()) out += separator;
    out += piece;
  }
  return out;
}

std::string join_texts(const base::Json& list, std::string_view separator) {
  std::string out;
  // A flag rather than a test for empty output, so an empty text still counts as an item: "" and
  // "a" give ", a", where join_present would give "a".
  bool first = true;
  if (!list.is_array()) return out;
  for (const auto& item : list) {
    if (!item.is_string()) continue;
    if (!first) out += separator;
    out += item.get_ref<const std::string&>();
    first = false;
  }
  return out;
}

// The result may be a view of `key` itself, so the key's text must live as long as the result is
// used.
std::string_view report_word(std::string_view key, bool english) {
  const base::Json* pair = base::json_member(words(), key);
  if (const auto one = base::json_text(pair)) return *one;
  const auto text =
      base::json_text(base::json_element(pair != nullptr ? *pair : null_json(), english ? 1 : 0));
  return text.value_or(key);
}

}  // namespace vq::report
