/*
 * Turns UTF-8 bytes into characters and back, and measures and cuts text by characters. Reading
 * goes through `scan`, which judges one sequence at a byte position and says how many bytes to
 * step over. The strict functions stop at its first invalid result, while the lenient ones take
 * U+FFFD for it and go on. Counting and cutting use the same steps, so their character numbers
 * match the indexes in the output of `decode_utf8`. Writing goes through `append_utf8`.
 */
#include "base/utf8.h"

namespace vq::base {

namespace {

// The character at the position and its length; for an invalid sequence, the length of its maximal
// invalid subpart (at least 1), following Unicode's "substitution of maximal subparts".
struct Scan {
  char32_t character;
  std::size_t length;
  bool valid;
};

// The position must be below the text's size, since the lead byte is read without a check.
Scan scan(std::string_view text, std::size_t position) {
  const auto byte = [&](std::size_t index) { return static_cast<unsigned char>(text[position + index]); };
  const std::size_t left = text.size() - position;
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {lead, 1, true};
  std::size_t need = 0;
  char32_t value = 0;
  // The range allowed for the second byte, narrowed for four leads. After E0 a byte below A0 would
  // encode a value under 0x800 in too many bytes, and after F0 one below 90 a value under 0x10000.
  // After ED a byte above 9F would give a surrogate, and after F4 one above 8F a value over
  // 0x10FFFF.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2;
    value = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3;
    value = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    // Continuation bytes, C0 and C1 (which could only start overlong forms) and F5 to FF cannot
    // begin a sequence.
    return {kReplacementCharacter, 1, false};
  }
  for (std::size_t index = 1; index <= need; ++index) {
    if (index >= left) return {kReplacementCharacter, index, false};
    const unsigned char next = byte(index);
    const unsigned char lower = index == 1 ? low : 0x80;
    const unsigned char upper = index == 1 ? high : 0xBF;
    // The offending byte is not counted, so the next scan starts on it: E2 82 41 gives one U+FFFD
    // of length 2, then "A".
    if (next < lower || next > upper) return {kReplacementCharacter, index, false};
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    value = (value << 6) | (next & 0x3F);
  }
  return {value, need + 1, true};
}

}  // namespace

std::optional<Utf8Step> decode_utf8_at(std::string_view text, std::size_t position) {
  if (position >= text.size()) return std::nullopt;
  const Scan step = scan(text, position);
  if (!step.valid) return std::nullopt;
  return Utf8Step{step.character, step.length};
}

bool is_valid_utf8(std::string_view text) {
  for (std::size_t position = 0; position < text.size();) {
    if (static_cast<unsigned char>(text[position]) < 0x80) {
      ++position;
      continue;
    }
    const Scan step = scan(text, position);
    if (!step.valid) return false;
    position += step.length;
  }
  return true;
}

std::u32string decode_utf8(std::string_view text) {
  std::u32string out;
  // Each step takes at least one byte, so the byte count is an upper bound for the characters.
  out.reserve(text.size());
  for (std::size_t position = 0; position < text.size();) {
    const Scan step = scan(text, position);
    out.push_back(step.character);
    position += step.length;
  }
  return out;
}

std::optional<std::u32string> decode_utf8_strict(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t position = 0; position < text.size();) {
    const Scan step = scan(text, position);
    if (!step.valid) return std::nullopt;
    out.push_back(step.character);
    position += step.length;
  }
  return out;
}

void append_utf8(std::string& out, char32_t character) {
  if ((character >= 0xD800 && character <= 0xDFFF) || character > 0x10FFFF) character = kReplacementCharacter;
  if (character < 0x80) {
    out.push_back(static_cast<char>(character));
  } else if (character < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (character >> 6)));
    out.push_back(static_cast<char>(0x80 | (character & 0x3F)));
  } else if (character < 0x10000) {
    // U+20AC is split into 0x2, 0x02 and 0x2C, which gives E2 82 AC.
    out.push_back(static_cast<char>(0xE0 | (character >> 12)));
    out.push_back(static_cast<char>(0x80 | ((character >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (character & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (character >> 18)));
    out.push_back(static_cast<char>(0x80 | ((character >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((character >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (character & 0x3F)));
  }
}

std::string encode_utf8(std::u32string_view characters) {
  std::string out;
  out.reserve(characters.size());
  for (const char32_t character : characters) append_utf8(out, character);
  return out;
}

// The result can be longer than the input, as a single bad byte becomes the three bytes of U+FFFD.
std::string repair_utf8(std::string_view text) { return encode_utf8(decode_utf8(text)); }

std::size_t utf8_length(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t position = 0; position < text.size(); ++count) position += scan(text, position).length;
  return count;
}

std::size_t utf8_offset(std::string_view text, std::size_t count) {
  std::size_t position = 0;
  // A step stays within the text even for a sequence cut short, so the position ends at most at
  // the size and the `substr` calls below cannot throw.
  for (std::size_t seen = 0; seen < count && position < text.size(); ++seen)
    position += scan(text, position).length;
  return position;
}

std::string_view utf8_prefix(std::string_view text, std::size_t max_characters) {
  return text.substr(0, utf8_offset(text, max_characters));
}

std::string_view utf8_substr(std::string_view text, std::size_t start, std::size_t count) {
  const std::string_view rest = text.substr(utf8_offset(text, start));
  return count == std::string_view::npos ? rest : utf8_prefix(rest, count);
}

}  // namespace vq::base
