/*
 * Turns the raw bytes of a settings file into UTF-8 text and back, keeping the encoding beside the
 * text so that a rewrite can use the same form. decode_settings_bytes picks the encoding from the
 * first bytes and leaves UTF-16 to decode_utf16; encode_settings_text takes the remembered
 * encoding and restores the byte-order mark that decoding removed. UTF-8 bytes are copied as they
 * are, so only UTF-16 input can fail.
 */
#include "gamesettings/settings_encoding.h"

#include <fmt/format.h>

#include "base/utf8.h"

namespace vq::gamesettings {
namespace {

constexpr std::string_view kUtf16MarkBytes = "\xFF\xFE";
constexpr std::string_view kUtf16BigMarkBytes = "\xFE\xFF";
constexpr std::string_view kUtf8MarkBytes = "\xEF\xBB\xBF";

bool is_high_surrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Characters beyond 0xFFFF need two units. For U+1F600 the offset is 0xF600, giving 0xD83D and
// 0xDE00, written low byte first as 3D D8 00 DE.
void append_utf16_le(std::string& out, char32_t character) {
  auto unit = [&out](char32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
  };
  if (character >= 0x10000) {
    const char32_t offset = character - 0x10000;
    unit(0xD800 + (offset >> 10));
    unit(0xDC00 + (offset & 0x3FF));
  } else {
    unit(character);
  }
}

}  // namespace

base::Result<std::string> decode_utf16(std::string_view bytes, bool big_endian, std::string_view label) {
  // An odd length cannot be whole units. Rejecting it here also lets unit_at read i + 1 without a
  // bounds check.
  if (bytes.size() % 2 != 0) {
    return base::failure(fmt::format("'{}' codec can't decode byte 0x{:02x} in position {}: truncated data",
                                     label, static_cast<unsigned char>(bytes.back()), bytes.size() - 1));
  }
  auto unit_at = [&](std::size_t i) -> char32_t {
    const auto first = static_cast<unsigned char>(bytes[i]);
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    return big_endian ? (char32_t{first} << 8) | second : (char32_t{second} << 8) | first;
  };
  const auto surrogate_error = [&] {
    return base::failure(fmt::format("'{}' codec can't decode bytes: illegal UTF-16 surrogate", label));
  };
  std::string text;
  text.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    const char32_t unit = unit_at(i);
    // A low surrogate is valid only after a high one, and the pair branch consumes it there, so
    // meeting one here is an error.
    if (is_low_surrogate(unit)) return surrogate_error();
    if (!is_high_surrogate(unit)) {
      base::append_utf8(text, unit);
      continue;
    }
    if (i + 2 >= bytes.size()) return surrogate_error();
    const char32_t low = unit_at(i + 2);
    if (!is_low_surrogate(low)) return surrogate_error();
    base::append_utf8(text, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
    // Skips the low half already used; the loop's own step then passes the high half.
    i += 2;
  }
  return text;
}

base::Result<SettingsText> decode_settings_bytes(std::string_view bytes) {
  using enum SettingsFileEncoding;
  auto utf16 = [](std::string_view units, bool big_endian, std::string_view label,
                  SettingsFileEncoding encoding) -> base::Result<SettingsText> {
    base::Result<std::string> text = decode_utf16(units, big_endian, label);
    if (!text) return base::failure(text.error());
    return SettingsText{std::move(text).value(), encoding};
  };
  // Also protects the read of bytes[1] below.
  if (bytes.size() < 2) return SettingsText{std::string(bytes), kUtf8};
  if (bytes.starts_with(kUtf16MarkBytes)) return utf16(bytes.substr(2), false, "utf-16", kUtf16LeMark);
  // Big-endian input is remembered as little-endian with a mark, so saving it changes the byte
  // order.
  if (bytes.starts_with(kUtf16BigMarkBytes)) return utf16(bytes.substr(2), true, "utf-16", kUtf16LeMark);
  // Without a mark, a zero second byte reveals little-endian UTF-16 that starts with an ASCII
  // character, such as "{" stored as 7B 00.
  if (bytes[1] == '\0') return utf16(bytes, false, "utf-16-le", kUtf16Le);
  if (bytes.starts_with(kUtf8MarkBytes)) return SettingsText{std::string(bytes.substr(3)), kUtf8Mark};
  return SettingsText{std::string(bytes), kUtf8};
}

std::string encode_settings_text(std::string_view text, SettingsFileEncoding encoding) {
  using enum SettingsFileEncoding;
  std::string bytes;
  switch (encoding) {
    case kUtf8Mark:
      bytes = kUtf8MarkBytes;
      // The marked forms differ only by their prefix, so they fall into the plain case, which must
      // append and not assign.
      [[fallthrough]];
    case kUtf8:
      bytes.append(text);
      return bytes;
    case kUtf16LeMark:
      bytes = kUtf16MarkBytes;
      [[fallthrough]];
    case kUtf16Le:
      bytes.reserve(bytes.size() + text.size() * 2);
      for (const char32_t character : base::decode_utf8(text)) append_utf16_le(bytes, character);
      return bytes;
  }
  return bytes;
}

}  // namespace vq::gamesettings
