/*
 * Feeds raw bytes to decode_settings_bytes, checks the text and encoding it reports, and passes
 * both to encode_settings_text to get bytes again. The text is held as UTF-8 whatever the file
 * used, while the encoding value remembers the form and its mark for the way back. Literals with a
 * zero byte carry the s suffix, since a plain literal would end at the first zero.
 */
#include "gamesettings/settings_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace vq::gamesettings {
namespace {

using enum SettingsFileEncoding;
using namespace std::string_literals;

TEST(SettingsEncoding, FindsTheEncodingAndTheText) {
  // A mark is left out of the text. Without one, a zero second byte is what tells UTF-16 from
  // UTF-8. The literals are split where a letter would lengthen the escape before it: \xFE
  // followed by A reads as one hex number.
  const struct {
    std::string bytes;
    std::string text;
    SettingsFileEncoding encoding;
  } cases[] = {
      {"", "", kUtf8},
      {"A", "A", kUtf8},
      {"A\0B\0"s, "AB", kUtf16Le},
      {"AB", "AB", kUtf8},
      {"\xFF\xFE"
       "A\0\xE9\0"s,
       "A\u00e9", kUtf16LeMark},
      {"\xFE\xFF\0A"s, "A", kUtf16LeMark},
      {"\xEF\xBB\xBFX = 1", "X = 1", kUtf8Mark},
      // A first character beyond U+00FF has no zero second byte: the file reads as UTF-8.
      {"\x01\x04", "\x01\x04", kUtf8},
      // A character beyond U+FFFF as a surrogate pair.
      {"\xFF\xFE\x3D\xD8\x00\xDE"s, "\U0001F600", kUtf16LeMark},
  };
  for (const auto& c : cases) {
    const base::Result<SettingsText> read = decode_settings_bytes(c.bytes);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read->text, c.text);
    EXPECT_EQ(read->encoding, c.encoding) << c.text;
  }
}

TEST(SettingsEncoding, BrokenUtf16IsAnError) {
  // Positions count from after the mark: A is byte 0, its zero is byte 1, and the B without a
  // partner is byte 2. The surrogate rows hold a high half at the end, a low half alone, and a
  // high half followed by a letter.
  const std::pair<std::string, std::string> cases[] = {
      {"\xFF\xFE"
       "A\0B"s,
       "'utf-16' codec can't decode byte 0x42 in position 2: truncated data"},
      {"A\0\x00\xD8"s, "'utf-16-le' codec can't decode bytes: illegal UTF-16 surrogate"},
      {"A\0\x00\xDC"
       "B\0"s,
       "'utf-16-le' codec can't decode bytes: illegal UTF-16 surrogate"},
      {"\xFE\xFF\xD8\x00\x00\x41"s, "'utf-16' codec can't decode bytes: illegal UTF-16 surrogate"},
  };
  for (const auto& [bytes, message] : cases) EXPECT_EQ(decode_settings_bytes(bytes).error(), message);
}

// Every file goes back byte for byte, stray bytes in UTF-8 included; big endian comes back little.
TEST(SettingsEncoding, WritesBackWhatItRead) {
  const std::string files[] = {
      "",
      "VideoMemoryScale@0;111;222 = 0.85 // 0.5 to 1\r\nX = \xC3\xA9\n",
      "\xEF\xBB\xBF"
      "A = 1\r\n",
      "A = \xFF\xC3 stray\x80 bytes\n",
      "\xEF\xBB\xBF"
      "A = \xE9\r\n",
      "\xFF\xFE"
      "A\0=\0\xE9\0\r\0\n\0"s,
      "A\0=\0"
      "1\0\n\0"s,
      "\xFF\xFE\x3D\xD8\x00\xDE"s,
  };
  for (const std::string& bytes : files) {
    const base::Result<SettingsText> read = decode_settings_bytes(bytes);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(encode_settings_text(read->text, read->encoding), bytes);
  }
  const base::Result<SettingsText> big = decode_settings_bytes("\xFE\xFF\0A"s);
  EXPECT_EQ(encode_settings_text(big->text, big->encoding),
            "\xFF\xFE"
            "A\0"s);
}

TEST(SettingsEncoding, EncodesEachForm) {
  // U+00E9 fits one 16-bit unit, low byte first, so E9 00; UTF-8 takes two bytes, C3 A9.
  EXPECT_EQ(encode_settings_text("\u00e9", kUtf16LeMark), "\xFF\xFE\xE9\0"s);
  EXPECT_EQ(encode_settings_text("\u00e9", kUtf16Le), "\xE9\0"s);
  EXPECT_EQ(encode_settings_text("\u00e9", kUtf8Mark), "\xEF\xBB\xBF\xC3\xA9");
  EXPECT_EQ(encode_settings_text("\u00e9", kUtf8), "\xC3\xA9");
  // UTF-16 cannot hold a stray byte.
  EXPECT_EQ(encode_settings_text("\xFF", kUtf16Le), "\xFD\xFF");
}

}  // namespace
}  // namespace vq::gamesettings
