/*
 * Answers character class questions and maps case by binary search in generated tables, with
 * direct comparisons for ASCII in most class tests. Case mapping works on UTF-32, and the UTF-8
 * versions decode, map and encode again. Trimming decodes one character at a time from either end
 * and returns a view into the caller's text, so that text must outlive the result. The ascii
 * functions work on bytes and use no table.
 */
#include "base/unicode.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "base/utf8.h"

namespace vq::base {

namespace {

// Both ends belong to the range. This struct and CaseEntry must be declared before the table
// include below.
struct Range {
  char32_t low;
  char32_t high;
};

// The mapping of one character: length characters of the pool, starting at offset. This lets one
// character map to several.
struct CaseEntry {
  char32_t code;
  std::uint16_t offset;
  std::uint8_t length;
};

#include "unicode_tables.inc"

template <std::size_t N>
bool in_ranges(const std::array<Range, N>& ranges, char32_t c) {
  // Finds the first range that starts after c, so the one before it is the only candidate. This
  // needs the ranges sorted by low and not overlapping.
  const auto it = std::upper_bound(ranges.begin(), ranges.end(), c,
                                   [](char32_t value, const Range& range) { return value < range.low; });
  return it != ranges.begin() && c <= std::prev(it)->high;
}

template <std::size_t N, std::size_t P>
void append_mapped(std::u32string& out, const std::array<CaseEntry, N>& map,
                   const std::array<char32_t, P>& pool, char32_t c) {
  // The map must be sorted by code for this search; a character it does not hold is copied as it
  // is.
  const auto it = std::lower_bound(map.begin(), map.end(), c,
                                   [](const CaseEntry& entry, char32_t value) { return entry.code < value; });
  if (it == map.end() || it->code != c) {
    out.push_back(c);
    return;
  }
  out.append(pool.data() + it->offset, it->length);
}

}  // namespace

bool is_white_space(char32_t c) { return in_ranges(kWhiteSpace, c); }
bool is_py_space(char32_t c) { return (c >= 0x1C && c <= 0x1F) || is_white_space(c); }
bool is_alphabetic(char32_t c) {
  // Setting bit 0x20 folds upper case onto lower: 'A' (0x41) becomes 0x61. The neighbours '@' and
  // '[' become 0x60 and 0x7B, just outside the letters.
  if (c < 0x80) return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
  return in_ranges(kAlphabetic, c);
}
bool is_lowercase(char32_t c) {
  if (c < 0x80) return c >= 'a' && c <= 'z';
  return in_ranges(kLowercase, c);
}
bool is_uppercase(char32_t c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z';
  return in_ranges(kUppercase, c);
}
bool is_numeric(char32_t c) {
  if (c < 0x80) return c >= '0' && c <= '9';
  return in_ranges(kNumeric, c);
}
bool is_decimal_digit(char32_t c) {
  if (c < 0x80) return c >= '0' && c <= '9';
  return in_ranges(kDecimal, c);
}
bool is_alphanumeric(char32_t c) { return is_alphabetic(c) || is_numeric(c); }

std::u32string to_upper(char32_t c) {
  std::u32string out;
  append_mapped(out, kUpperMap, kUpperMapPool, c);
  return out;
}

std::u32string to_lower(char32_t c) {
  std::u32string out;
  append_mapped(out, kLowerMap, kLowerMapPool, c);
  return out;
}

std::u32string to_upper(std::u32string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (const char32_t c : text) append_mapped(out, kUpperMap, kUpperMapPool, c);
  return out;
}

std::u32string to_lower(std::u32string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (const char32_t c : text) append_mapped(out, kLowerMap, kLowerMapPool, c);
  return out;
}

std::string to_upper_utf8(std::string_view text) { return encode_utf8(to_upper(decode_utf8(text))); }
std::string to_lower_utf8(std::string_view text) { return encode_utf8(to_lower(decode_utf8(text))); }

std::string_view trim_white_space_start(std::string_view text) {
  std::size_t position = 0;
  while (position < text.size()) {
    const auto step = decode_utf8_at(text, position);
    // A sequence that does not decode ends the trimming and stays in the text.
    if (!step || !is_white_space(step->character)) break;
    position += step->length;
  }
  return text.substr(position);
}

std::string_view trim_white_space_end(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0) {
    // Steps back over at most three continuation bytes to the start of the last character: for E3
    // 80 80 (U+3000), from the final 80 to E3.
    std::size_t start = end - 1;
    while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    const auto step = decode_utf8_at(text, start);
    // The decoded character must end exactly at end; otherwise stray continuation bytes after a
    // complete character would be cut off with it.
    if (!step || start + step->length != end || !is_white_space(step->character)) break;
    end = start;
  }
  return text.substr(0, end);
}

std::string_view trim_white_space(std::string_view text) {
  return trim_white_space_end(trim_white_space_start(text));
}

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // Bytes of multi-byte UTF-8 characters are all 0x80 or above, so they never fall within A to
    // Z.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool ascii_iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace vq::base
