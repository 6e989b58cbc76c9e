/*
 * Converts between UTF-8 and UTF-16, leaving the UTF-8 side to the base helpers and joining or
 * splitting surrogate pairs here; from_wide tolerates a broken pair, while is_valid_utf16 reports
 * it.
 */
#include "core/wide.h"

#include <cstdint>

#include "base/utf8.h"

namespace vq::core {
namespace {

bool is_high_surrogate(std::uint16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(std::uint16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::wstring to_wide(std::string_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (char32_t code : base::decode_utf8(text)) {
    if (code < 0x10000) {
      out.push_back(static_cast<wchar_t>(code));
    } else {
      // U+1F600 leaves 0xF600: the upper ten bits, 0x3D, give 0xD83D and the lower ten, 0x200,
      // give 0xDE00.
      code -= 0x10000;
      out.push_back(static_cast<wchar_t>(0xD800 + (code >> 10)));
      out.push_back(static_cast<wchar_t>(0xDC00 + (code & 0x3FF)));
    }
  }
  return out;
}

std::string from_wide(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto unit = static_cast<std::uint16_t>(text[i]);
    if (is_high_surrogate(unit) && i + 1 < text.size() &&
        is_low_surrogate(static_cast<std::uint16_t>(text[i + 1]))) {
      // The increment consumes the low half, so the loop does not meet it again as a lone
      // surrogate.
      const auto next = static_cast<std::uint16_t>(text[++i]);
      base::append_utf8(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (next - 0xDC00));
    } else {
      // append_utf8 writes a lone surrogate as U+FFFD.
      base::append_utf8(out, unit);
    }
  }
  return out;
}

bool is_valid_utf16(std::wstring_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto unit = static_cast<std::uint16_t>(text[i]);
    // The low half of a proper pair is skipped below, so one met here has no high half before it.
    if (is_low_surrogate(unit)) return false;
    if (is_high_surrogate(unit)) {
      if (i + 1 >= text.size() || !is_low_surrogate(static_cast<std::uint16_t>(text[i + 1]))) return false;
      ++i;
    }
  }
  return true;
}

// The capacity bounds the search, so a full field without a terminator is not read past its end.
std::string from_wide_buffer(const wchar_t* units, std::size_t capacity) {
  std::size_t length = 0;
  while (length < capacity && units[length] != 0) ++length;
  return from_wide(std::wstring_view(units, length));
}

}  // namespace vq::core
