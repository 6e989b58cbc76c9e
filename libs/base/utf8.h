// UTF-8 text as characters (Unicode scalar values): decoding, encoding, counting and cutting by
// characters, never inside one.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vq::base {

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// One decoded character and the number of bytes it took. An invalid sequence (a stray continuation
// byte, an overlong form, a surrogate, a value above U+10FFFF, a sequence cut short) gives nothing.
struct Utf8Step {
  char32_t character = 0;
  std::size_t length = 0;
};
std::optional<Utf8Step> decode_utf8_at(std::string_view text, std::size_t position);

// The length of the well-formed UTF-8 sequence at `p`, before `end` (Unicode table 3-7), or 0. Inline,
// since the JSON reader and writer ask it for every non-ASCII character.
inline std::size_t utf8_sequence_length(const unsigned char* p, const unsigned char* end) {
  const unsigned char lead = p[0];
  const auto left = static_cast<std::size_t>(end - p);
  auto tail = [&](std::size_t i) { return i < left && (p[i] & 0xC0) == 0x80; };
  if (lead < 0x80) return 1;
  if (lead < 0xC2) return 0;
  if (lead < 0xE0) return tail(1) ? 2 : 0;
  if (lead < 0xF0) {
    if (left < 2) return 0;
    const unsigned char second = p[1];
    if (lead == 0xE0 && second < 0xA0) return 0;
    if (lead == 0xED && second > 0x9F) return 0;
    return tail(1) && tail(2) ? 3 : 0;
  }
  if (lead < 0xF5) {
    if (left < 2) return 0;
    const unsigned char second = p[1];
    if (lead == 0xF0 && second < 0x90) return 0;
    if (lead == 0xF4 && second > 0x8F) return 0;
    return tail(1) && tail(2) && tail(3) ? 4 : 0;
  }
  return 0;
}

bool is_valid_utf8(std::string_view text);

// Every character of the text; each invalid sequence becomes U+FFFD (one per maximal invalid
// subpart, as WHATWG and Python's "replace" do).
std::u32string decode_utf8(std::string_view text);

// The text with each invalid sequence replaced by U+FFFD, as `decode_utf8` reads it.
std::string repair_utf8(std::string_view text);

// Every character, or nothing when the text is not valid UTF-8.
std::optional<std::u32string> decode_utf8_strict(std::string_view text);

// Appends one character; a surrogate or a value above U+10FFFF is written as U+FFFD.
void append_utf8(std::string& out, char32_t character);
std::string encode_utf8(std::u32string_view characters);

// The number of characters of valid UTF-8 text (each invalid sequence counts as one).
std::size_t utf8_length(std::string_view text);

// The byte position where character number `count` begins, or the text's size when it has fewer.
std::size_t utf8_offset(std::string_view text, std::size_t count);

// The first `max_characters` characters of the text (all of it when it is shorter).
std::string_view utf8_prefix(std::string_view text, std::size_t max_characters);

// `count` characters from character number `start` (fewer, or none, past the end).
std::string_view utf8_substr(std::string_view text, std::size_t start,
                             std::size_t count = std::string_view::npos);

}  // namespace vq::base
