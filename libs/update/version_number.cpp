/*
 * Reads dotted version text into a list of numbers, one for each piece between dots.
 * parse_version() splits the text and read_piece() converts each piece by the rules of Python's
 * int(): outer blanks, a sign, single underscores and non-ASCII digits are allowed. One bad piece
 * discards the whole version.
 */
#include "update/version_number.h"

#include <array>
#include <optional>
#include <string>

#include "base/unicode.h"
#include "base/utf8.h"

namespace vq::update {
namespace {

// The zero of each run of ten decimal digits that a version piece may be written in.
constexpr std::array<char32_t, 22> kDigitZeros{
    U'0',      U'\u0660', U'\u06F0', U'\u07C0', U'\u0966', U'\u09E6', U'\u0A66', U'\u0AE6',
    U'\u0B66', U'\u0BE6', U'\u0C66', U'\u0CE6', U'\u0D66', U'\u0DE6', U'\u0E50', U'\u0ED0',
    U'\u0F20', U'\u1040', U'\u1090', U'\u17E0', U'\u1810', U'\uFF10'};

std::optional<int> digit_value(char32_t c) {
  for (const char32_t zero : kDigitZeros) {
    if (c >= zero && c < zero + 10) return static_cast<int>(c - zero);
  }
  return std::nullopt;
}

__extension__ typedef unsigned __int128 u128;
// The largest signed 128-bit value, so negating a magnitude cannot overflow.
constexpr u128 kLargestMagnitude = (u128{1} << 127) - 1;

std::optional<VersionPart> read_piece(std::string_view piece) {
  const std::u32string text = base::decode_utf8(base::trim_white_space(piece));
  std::size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == U'+' || text[at] == U'-')) negative = text[at++] == U'-';
  u128 magnitude = 0;
  bool digits = false;
  bool after_underscore = false;
  for (; at < text.size(); ++at) {
    if (text[at] == U'_') {
      // An underscore must stand between two digits: "1_0" reads as 10, while "_1", "1__0" and
      // "1_" are refused.
      if (!digits || after_underscore) return std::nullopt;
      after_underscore = true;
      continue;
    }
    const std::optional<int> digit = digit_value(text[at]);
    if (!digit) return std::nullopt;
    // Checked before multiplying, so the magnitude never exceeds the limit, even briefly.
    if (magnitude > (kLargestMagnitude - static_cast<u128>(*digit)) / 10) return std::nullopt;
    magnitude = magnitude * 10 + static_cast<u128>(*digit);
    digits = true;
    after_underscore = false;
  }
  if (!digits || after_underscore) return std::nullopt;
  const auto value = static_cast<VersionPart>(magnitude);
  return negative ? -value : value;
}

}  // namespace

// "v1.2.3" gives {1, 2, 3}. Empty text, "1..2" and "1.2-beta" give {0}, not an error, so callers
// cannot tell them from a real version 0.
VersionNumber parse_version(std::string_view text) {
  text = base::trim_white_space(text);
  while (!text.empty() && text.front() == 'v') text.remove_prefix(1);
  VersionNumber version;
  while (true) {
    const std::size_t dot = text.find('.');
    const std::optional<VersionPart> number = read_piece(text.substr(0, dot));
    if (!number) return {0};
    version.push_back(*number);
    if (dot == std::string_view::npos) break;
    text.remove_prefix(dot + 1);
  }
  return version;
}

}  // namespace vq::update
