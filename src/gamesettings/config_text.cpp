#include "gamesettings/config_text.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "base/unicode.h"
#include "base/utf8.h"

namespace vq::gamesettings {
namespace {

using base::Json;

// The settings files' idea of white space is Python's: White_Space and U+001C to U+001F.
bool is_wide_space(char32_t c) { return base::is_py_space(c); }

bool is_line_break(char32_t c) {
  return (c >= 0x0A && c <= 0x0D) || (c >= 0x1C && c <= 0x1E) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

std::u32string_view strip(std::u32string_view text) {
  while (!text.empty() && is_wide_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_wide_space(text.back())) text.remove_suffix(1);
  return text;
}

std::string utf8(std::u32string_view text) { return base::encode_utf8(text); }

// A decimal digit's value is its place in its run of ten (U+0966 is the Devanagari zero).
int digit_value(char32_t c) {
  int place = 0;
  while (c > 0 && base::is_decimal_digit(c - 1) && place < 40) {
    --c;
    ++place;
  }
  return place % 10;
}

bool is_key_start(char32_t c) { return (c < 0x80 && std::isalpha(static_cast<int>(c))) || c == '_'; }
bool is_key_part(char32_t c) { return c == '_' || c == '.' || base::is_alphabetic(c) || base::is_numeric(c); }

std::vector<std::u32string_view> split_lines(std::u32string_view text) {
  std::vector<std::u32string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!is_line_break(text[i])) continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::u32string_view drop_quotes(std::u32string_view text) {
  while (!text.empty() && text.front() == '"') text.remove_prefix(1);
  while (!text.empty() && text.back() == '"') text.remove_suffix(1);
  return text;
}

struct Constraint {
  Json options;
  Json range;
};

constexpr std::string_view kOptionsPrefix = "one of ";
constexpr std::string_view kRangeWord = " to ";

Json split_options(std::string_view listed) {
  Json options = Json::array();
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = listed.find(',', start);
    const std::u32string piece = base::decode_utf8(listed.substr(start, comma - start));
    const std::u32string_view stripped = strip(piece);
    if (!stripped.empty()) options.push_back(utf8(stripped));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return options;
}

std::optional<Json> range_bound(std::string_view text) {
  const base::Result<double> bound = parse_float_text(text);
  if (!bound) return std::nullopt;
  return std::isfinite(*bound) ? Json(*bound) : Json(nullptr);
}

// The options or range a trailing comment states; a comment that states neither stays a description.
// So does one whose bounds only look like numbers ("0.1.2 to 1"): one odd comment must not hide the
// rest of the file.
Constraint comment_constraint(const std::string& comment) {
  Constraint constraint{Json(nullptr), Json(nullptr)};
  if (base::to_lower_utf8(comment).starts_with(kOptionsPrefix)) {
    constraint.options = split_options(std::string_view(comment).substr(kOptionsPrefix.size()));
    return constraint;
  }
  const std::size_t to = comment.find(kRangeWord);
  if (to == std::string::npos) return constraint;
  const std::string_view low = std::string_view(comment).substr(0, to);
  const std::string_view high = std::string_view(comment).substr(to + kRangeWord.size());
  if (!is_number_text(low) || !is_number_text(high)) return constraint;
  std::optional<Json> first = range_bound(low);
  std::optional<Json> second = range_bound(high);
  if (first && second) constraint.range = Json::array({std::move(*first), std::move(*second)});
  return constraint;
}

std::string description(const std::vector<std::string>& pending) {
  const std::size_t from = pending.size() > 2 ? pending.size() - 2 : 0;
  std::string desc;
  for (std::size_t i = from; i < pending.size(); ++i) {
    if (!desc.empty()) desc += ' ';
    desc += pending[i];
  }
  return desc;
}

Json build_entry(const ConfigAssignment& line, std::vector<std::string>& pending) {
  const std::u32string comment_chars = base::decode_utf8(line.comment.value_or(""));
  const std::string comment = utf8(strip(comment_chars));
  Constraint constraint = comment_constraint(comment);
  if (constraint.options.is_null() && constraint.range.is_null() && !comment.empty()) {
    pending.push_back(comment);
  }
  const std::u32string value = base::decode_utf8(line.value);
  Json entry = Json::object();
  entry["key"] = line.key;
  entry["idx"] = line.idx.value_or("0");
  entry["uid"] = config_uid(line.key, line.idx);
  entry["value"] = utf8(drop_quotes(strip(value)));
  entry["desc"] = description(pending);
  entry["options"] = std::move(constraint.options);
  entry["range"] = std::move(constraint.range);
  return entry;
}

void append_comment_line(std::u32string_view line, std::vector<std::string>& pending) {
  while (!line.empty() && (line.front() == '/' || line.front() == '#')) line.remove_prefix(1);
  line = strip(line);
  if (!line.empty()) pending.push_back(utf8(line));
}

bool is_utf16_high(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_utf16_low(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

std::string decode_utf16_leniently(std::string_view bytes, bool big_endian) {
  const std::size_t units = bytes.size() / 2;
  auto unit_at = [&](std::size_t i) -> char32_t {
    const auto first = static_cast<unsigned char>(bytes[2 * i]);
    const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
    return big_endian ? (char32_t{first} << 8) | second : (char32_t{second} << 8) | first;
  };
  std::string text;
  text.reserve(units);
  for (std::size_t i = 0; i < units; ++i) {
    const char32_t unit = unit_at(i);
    if (is_utf16_high(unit) && i + 1 < units && is_utf16_low(unit_at(i + 1))) {
      base::append_utf8(text, 0x10000 + ((unit - 0xD800) << 10) + (unit_at(i + 1) - 0xDC00));
      ++i;
    } else {
      // append_utf8 writes a lone surrogate as U+FFFD.
      base::append_utf8(text, unit);
    }
  }
  if (bytes.size() % 2 != 0) base::append_utf8(text, base::kReplacementCharacter);
  return text;
}

}  // namespace

std::string decode_config_bytes(std::string_view bytes) {
  if (bytes.size() >= 2) {
    if (bytes.starts_with("\xFF\xFE")) return decode_utf16_leniently(bytes.substr(2), false);
    if (bytes.starts_with("\xFE\xFF")) return decode_utf16_leniently(bytes.substr(2), true);
    if (bytes[1] == '\0') return decode_utf16_leniently(bytes, false);
  }
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  return base::repair_utf8(bytes);
}

std::optional<ConfigAssignment> parse_config_assignment(std::string_view line_text) {
  const std::u32string line = base::decode_utf8(line_text);
  std::size_t at = 0;
  if (line.empty() || !is_key_start(line[0])) return std::nullopt;
  while (at < line.size() && is_key_part(line[at])) ++at;
  ConfigAssignment assignment;
  assignment.key = utf8(std::u32string_view(line).substr(0, at));
  while (at < line.size() && is_wide_space(line[at])) ++at;
  if (at == line.size()) return std::nullopt;
  if (line[at] == '@' || line[at] == ':') {
    if (line[at] == '@') {
      const std::size_t digits = ++at;
      while (at < line.size() && base::is_decimal_digit(line[at])) ++at;
      if (at == digits) return std::nullopt;
      assignment.idx = utf8(std::u32string_view(line).substr(digits, at - digits));
    }
    // Whatever stands between the index or suffix and the '=' (";51989;59387") is not kept.
    at = line.find(U'=', at);
    if (at == std::u32string::npos) return std::nullopt;
  } else if (line[at] != '=') {
    return std::nullopt;
  }
  ++at;  // the '='
  while (at < line.size() && is_wide_space(line[at])) ++at;
  const std::u32string_view rest = std::u32string_view(line).substr(at);
  // The value ends at the first "//" (with the blanks before it), else before the trailing blanks.
  std::size_t value_end = rest.find(U"//");
  if (value_end != std::u32string_view::npos) {
    std::size_t comment = value_end + 2;
    while (comment < rest.size() && is_wide_space(rest[comment])) ++comment;
    assignment.comment = utf8(rest.substr(comment));
  } else {
    value_end = rest.size();
  }
  while (value_end > 0 && is_wide_space(rest[value_end - 1])) --value_end;
  assignment.value = utf8(rest.substr(0, value_end));
  return assignment;
}

std::string config_uid(std::string_view key, const std::optional<std::string>& idx) {
  if (!idx || *idx == "0") return std::string(key);
  return fmt::format("{}@{}", key, *idx);
}

std::vector<Json> parse_game_config_lines(std::string_view text) {
  const std::u32string characters = base::decode_utf8(text);
  std::vector<Json> entries;
  std::vector<std::string> pending;
  for (const std::u32string_view raw : split_lines(characters)) {
    const std::u32string_view line = strip(raw);
    if (line.empty()) {
      pending.clear();
    } else if (line.starts_with(U"//") || line.front() == '#') {
      append_comment_line(line, pending);
    } else if (const std::optional<ConfigAssignment> assignment = parse_config_assignment(utf8(line))) {
      entries.push_back(build_entry(*assignment, pending));
      pending.clear();
    }
  }
  return entries;
}

bool is_number_text(std::string_view text) {
  if (text.empty() || text == "-") return false;
  if (text.front() == '-') text.remove_prefix(1);
  for (const char32_t c : base::decode_utf8(text)) {
    if (c != '.' && !base::is_decimal_digit(c)) return false;
  }
  return true;
}

base::Result<double> parse_float_text(std::string_view text) {
  std::string ascii;
  for (const char32_t c : base::decode_utf8(text)) {
    if (base::is_decimal_digit(c)) {
      ascii.push_back(static_cast<char>('0' + digit_value(c)));
    } else {
      base::append_utf8(ascii, c);
    }
  }
  std::string_view number = ascii;
  bool negative = false;
  if (!number.empty() && (number.front() == '-' || number.front() == '+')) {
    negative = number.front() == '-';
    number.remove_prefix(1);
  }
  double value = 0;
  const bool plain =
      !number.empty() && (std::isdigit(static_cast<unsigned char>(number.front())) || number.front() == '.');
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // Beyond the double range the number is infinite, or zero below it, as Python reads it.
  if (error == std::errc::result_out_of_range) value = std::strtod(std::string(number).c_str(), nullptr);
  if (!plain || (error != std::errc() && error != std::errc::result_out_of_range) ||
      end != number.data() + number.size()) {
    return base::failure(fmt::format("could not convert string to float: '{}'", text));
  }
  return negative ? -value : value;
}

}  // namespace vq::gamesettings
