// The four encodings a game writes its settings files in, and the texts and bytes between them. An
// edit writes a file back in the form it was read in, so reading hands back the encoding it found.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"

namespace vq::gamesettings {

// A big-endian file is read as the first value, so that an edit writes it back little endian with
// the mark FF FE.
enum class SettingsFileEncoding : std::uint8_t {
  kUtf16LeMark,  // FF FE, then UTF-16 little endian
  kUtf16Le,      // UTF-16 little endian without a mark
  kUtf8Mark,     // EF BB BF, then UTF-8
  kUtf8,         // UTF-8 without a mark
};

// The text of a settings file, without its byte-order mark. A UTF-16 file gives valid UTF-8. A
// UTF-8 file gives its bytes as they stand, stray bytes included: they are shown and judged as
// U+FFFD (`base::repair_utf8`), yet a line nobody edits goes back to the file unchanged.
struct SettingsText {
  std::string text;
  SettingsFileEncoding encoding = SettingsFileEncoding::kUtf8;
};

// The file's bytes as a text and the encoding they were found in. Fails only for UTF-16 that does
// not decode (an odd byte count, an unpaired surrogate), with the codec's message.
base::Result<SettingsText> decode_settings_bytes(std::string_view bytes);

// UTF-16 code units to UTF-8. `label` names the codec in the messages ("utf-16", "utf-16-le").
base::Result<std::string> decode_utf16(std::string_view bytes, bool big_endian, std::string_view label);

// The bytes that hold the text in the encoding. Stray bytes of the text stay as they are in UTF-8
// and become U+FFFD in UTF-16, which cannot hold them.
std::string encode_settings_text(std::string_view text, SettingsFileEncoding encoding);

}  // namespace vq::gamesettings
