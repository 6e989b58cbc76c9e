#include "base/config_lines.h"

#include <cstdint>

namespace vq::base {
namespace {

// The Unicode White_Space characters (PropList.txt): the list is short and fixed.
bool is_white_space(char32_t code) {
  return (code >= 0x09 && code <= 0x0D) || code == 0x20 || code == 0x85 || code == 0xA0 || code == 0x1680 ||
         (code >= 0x2000 && code <= 0x200A) || code == 0x2028 || code == 0x2029 || code == 0x202F ||
         code == 0x205F || code == 0x3000;
}

// The code point at `at` and its length in bytes; a byte that starts no valid sequence counts as itself
// (it is never white space).
char32_t code_at(std::string_view text, std::size_t at, std::size_t& length) {
  const auto lead = static_cast<std::uint8_t>(text[at]);
  const std::size_t expected = lead < 0x80           ? 1
                               : (lead >> 5) == 0x6  ? 2
                               : (lead >> 4) == 0xE  ? 3
                               : (lead >> 3) == 0x1E ? 4
                                                     : 0;
  if (expected <= 1 || at + expected > text.size()) {
    length = 1;
    return expected == 1 ? lead : 0xFFFD;
  }
  char32_t code = lead & (0x7F >> expected);
  for (std::size_t i = 1; i < expected; ++i) {
    const auto next = static_cast<std::uint8_t>(text[at + i]);
    if ((next & 0xC0) != 0x80) {
      length = 1;
      return 0xFFFD;
    }
    code = (code << 6) | (next & 0x3F);
  }
  length = expected;
  return code;
}

// The length of the white space at the start of the text.
std::size_t leading_space(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t length = 1;
    if (!is_white_space(code_at(text, at, length))) break;
    at += length;
  }
  return at;
}

// Where the white space at the end of the text starts.
std::size_t trailing_space_start(std::string_view text) {
  std::size_t end = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t length = 1;
    const bool space = is_white_space(code_at(text, at, length));
    at += length;
    if (!space) end = at;
  }
  return end;
}

std::string_view trim(std::string_view text) {
  text.remove_prefix(leading_space(text));
  return text.substr(0, trailing_space_start(text));
}

}  // namespace

std::optional<ConfigLine> next_config_line(std::string_view text, std::size_t& cursor) {
  while (cursor < text.size()) {
    const std::size_t end = text.find('\n', cursor);
    std::string_view line =
        text.substr(cursor, end == std::string_view::npos ? std::string_view::npos : end - cursor);
    cursor = end == std::string_view::npos ? text.size() : end + 1;
    if (line.ends_with('\r')) line.remove_suffix(1);
    line = trim(line);
    if (line.empty() || line.starts_with('#') || line.starts_with("//")) continue;
    std::size_t at = 0;
    while (at < line.size()) {
      std::size_t length = 1;
      if (is_white_space(code_at(line, at, length))) {
        return ConfigLine{std::string(line.substr(0, at)), std::string(trim(line.substr(at + length)))};
      }
      at += length;
    }
    return ConfigLine{std::string(line), {}};
  }
  return std::nullopt;
}

}  // namespace vq::base
