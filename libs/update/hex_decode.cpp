/*
 * Walks the text once, turning each pair of hexadecimal digits into a byte and stopping at the
 * first bad digit. The text is first decoded to whole characters, so the position in an error
 * counts characters, not bytes.
 */
#include "update/hex_decode.h"

#include <optional>

#include "base/utf8.h"

namespace vq::update {
namespace {

std::optional<int> hex_value(char32_t c) {
  if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
  if (c >= U'a' && c <= U'f') return static_cast<int>(c - U'a' + 10);
  if (c >= U'A' && c <= U'F') return static_cast<int>(c - U'A' + 10);
  return std::nullopt;
}

// A vertical tab is not one of them.
bool is_pair_blank(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n' || c == U'\f' || c == U'\r'; }

base::Failure not_hex_at(std::size_t position) {
  return base::failure("non-hexadecimal number found in fromhex() arg at position " +
                       std::to_string(position));
}

}  // namespace

base::Result<std::string> hex_decode_update(std::string_view text) {
  const std::u32string characters = base::decode_utf8(text);
  std::string bytes;
  std::size_t at = 0;
  while (true) {
    while (at < characters.size() && is_pair_blank(characters[at])) ++at;
    if (at == characters.size()) return bytes;
    const std::optional<int> high = hex_value(characters[at]);
    if (!high) return not_hex_at(at);
    ++at;
    // Running out of text here counts as a bad digit, reported one past the last character: "4a 6"
    // gives 0x4a, then fails at position 4. Without the size test the index would pass the end.
    const std::optional<int> low = at < characters.size() ? hex_value(characters[at]) : std::nullopt;
    if (!low) return not_hex_at(at);
    ++at;
    bytes.push_back(static_cast<char>(*high * 16 + *low));
  }
}

}  // namespace vq::update
