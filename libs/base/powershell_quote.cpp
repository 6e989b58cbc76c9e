/*
 * Doubles the characters that PowerShell reads as the end of a single-quoted string, working on
 * UTF-8 bytes and copying the rest unchanged.
 */
#include "base/powershell_quote.h"

namespace vq::base {
namespace {

// U+2018 to U+201B in UTF-8: E2 80 98 … E2 80 9B.
bool is_curly_single_quote(std::string_view text, std::size_t at) {
  // The length test comes first, so a sequence cut short by the end of the text is not read past
  // it.
  return at + 2 < text.size() && text[at] == '\xE2' && text[at + 1] == '\x80' &&
         static_cast<unsigned char>(text[at + 2]) >= 0x98 && static_cast<unsigned char>(text[at + 2]) <= 0x9B;
}

}  // namespace

std::string powershell_escape(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '\'') {
      out += "''";
    } else if (is_curly_single_quote(text, at)) {
      out.append(text.substr(at, 3));
      out.append(text.substr(at, 3));
      // With the loop's own increment this passes all three bytes.
      at += 2;
    } else {
      out += text[at];
    }
  }
  return out;
}

std::string powershell_quote(std::string_view text) { return "'" + powershell_escape(text) + "'"; }

}  // namespace vq::base
