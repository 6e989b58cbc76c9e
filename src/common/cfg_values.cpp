#include "common/cfg_values.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "base/json_tree.h"
#include "base/py_json.h"
#include "base/unicode.h"

namespace vq::common {
namespace {

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }
bool is_ascii_letter(char c) { return c >= 'a' && c <= 'z'; }

// The length of the standard whitespace at the start of `text`.
std::size_t white_space_prefix(std::string_view text) {
  return text.size() - base::trim_white_space_start(text).size();
}

std::string_view strip_quotes(std::string_view text) {
  while (!text.empty() && text.front() == '"') text.remove_prefix(1);
  while (!text.empty() && text.back() == '"') text.remove_suffix(1);
  return text;
}

// "2 balanced" -> "balanced"; "2 3" and "2x" stay.
std::string_view drop_leading_count(std::string_view text) {
  std::size_t digits = 0;
  while (digits < text.size() && is_ascii_digit(text[digits])) ++digits;
  if (digits == 0) return text;
  const std::size_t blanks = white_space_prefix(text.substr(digits));
  const std::size_t rest = digits + blanks;
  if (blanks == 0 || rest >= text.size() || !is_ascii_letter(text[rest])) return text;
  return text.substr(rest);
}

// "quality performance" -> "performance"; "quality" alone and "qualityx" stay.
std::string_view drop_quality_prefix(std::string_view text) {
  constexpr std::string_view kQuality = "quality";
  if (!text.starts_with(kQuality)) return text;
  const std::size_t blanks = white_space_prefix(text.substr(kQuality.size()));
  if (blanks == 0) return text;
  return text.substr(kQuality.size() + blanks);
}

bool is_one_of(std::string_view value, std::initializer_list<std::string_view> words) {
  for (const std::string_view word : words) {
    if (value == word) return true;
  }
  return false;
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The special words that are read exactly, before any other reading.
std::optional<double> special_number(std::string_view lower) {
  if (is_one_of(lower, {"inf", "+inf", "infinity", "+infinity"})) return kInfinity;
  if (is_one_of(lower, {"-inf", "-infinity"})) return -kInfinity;
  if (is_one_of(lower, {"nan", "+nan", "-nan"})) return std::numeric_limits<double>::quiet_NaN();
  return std::nullopt;
}

// A decimal number that fills the whole text, with an optional sign and the words inf, infinity
// and nan in any case. Out-of-range values read as infinity or zero, as the standard reading does.
std::optional<double> read_whole_double(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
  if (text.find('(') != std::string_view::npos) return std::nullopt;  // no nan(payload)
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
  if (stop != end) return std::nullopt;
  if (error == std::errc::result_out_of_range) {
    const std::string copy(text);
    value = std::strtod(copy.c_str(), nullptr);
  } else if (error != std::errc()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

}  // namespace

std::string normalize_cfg_value(std::string_view text) {
  std::string value = base::to_lower_utf8(strip_quotes(base::trim_white_space(text)));
  for (char& c : value) {
    if (c == '_') c = ' ';
  }
  std::string_view rest = drop_quality_prefix(drop_leading_count(value));
  return std::string(base::trim_white_space(rest));
}

bool cfg_value_is_on(std::string_view text) {
  const std::string v = normalize_cfg_value(text);
  if (is_one_of(v, {"yes", "true", "enable"}) || v.starts_with("on") || v.starts_with("enabled")) return true;
  const std::optional<double> number = parse_cfg_number(v);
  return number && *number > 0;
}

bool cfg_value_is_off(std::string_view text) {
  const std::string v = normalize_cfg_value(text);
  if (is_one_of(v, {"no", "off", "none", "false", "disable", "disabled"})) return true;
  if (v.starts_with("off") || v.starts_with("disabled")) return true;
  const std::optional<double> number = parse_cfg_number(v);
  return number && *number == 0;
}

std::optional<double> parse_cfg_number(std::string_view text) {
  const std::string_view stripped = base::trim_white_space(text);
  if (stripped.empty()) return std::nullopt;
  if (const auto special = special_number(base::to_lower_utf8(stripped))) return special;
  if (stripped.front() == '_' || stripped.back() == '_') return std::nullopt;
  std::string digits;
  digits.reserve(stripped.size());
  for (const char c : stripped) {
    if (c != '_') digits.push_back(c);
  }
  return read_whole_double(digits);
}

std::optional<double> extract_cfg_number(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && !is_ascii_digit(text[start]) &&
         !(text[start] == '-' && start + 1 < text.size() && is_ascii_digit(text[start + 1]))) {
    ++start;
  }
  if (start == text.size()) return std::nullopt;
  std::size_t end = start + (text[start] == '-' ? 1 : 0);
  while (end < text.size() && is_ascii_digit(text[end])) ++end;
  if (end + 1 < text.size() && text[end] == '.' && is_ascii_digit(text[end + 1])) {
    ++end;
    while (end < text.size() && is_ascii_digit(text[end])) ++end;
  }
  return read_whole_double(text.substr(start, end - start));
}

std::string format_cfg_number(double value) {
  constexpr int kSignificantDigits = 6;
  std::array<char, 64> buffer{};
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                          std::chars_format::general, kSignificantDigits);
  return std::string(buffer.data(), error == std::errc() ? end : buffer.data());
}

std::string cfg_value_text(const base::Json* value) {
  if (value == nullptr || value->is_null()) return "None";
  if (value->is_boolean()) return value->get<bool>() ? "True" : "False";
  if (value->is_number_integer()) return std::to_string(value->get<std::int64_t>());
  if (value->is_number_unsigned()) return std::to_string(value->get<std::uint64_t>());
  if (value->is_number_float()) {
    const double x = value->get<double>();
    if (std::isnan(x)) return "nan";
    if (std::isinf(x)) return x > 0 ? "inf" : "-inf";
    return base::py_float_text(x);
  }
  if (value->is_string()) return value->get<std::string>();
  std::string text;
  base::py_json_dumps(*value, ",", ":", text);
  return text;
}

bool cfg_value_truthy(const base::Json* value) { return value != nullptr && base::json_truthy(*value); }

}  // namespace vq::common
