/*
 * Checks decoding, encoding, validation and cutting of UTF-8 text. Invalid input is either
 * refused, by is_valid_utf8, decode_utf8_strict and decode_utf8_at, or replaced by U+FFFD, by
 * decode_utf8 and append_utf8. Lengths and cut positions count characters, not bytes. The last
 * test compares the replacing with Python's over a table from text_cases().
 */
#include "base/utf8.h"

#include <gtest/gtest.h>

#include <string>

#include "text_cases.h"

namespace vq::base {
namespace {

TEST(Utf8, DecodesAndEncodesEveryLength) {
  const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";  // a, é, €, 😀
  const std::u32string characters = decode_utf8(text);
  EXPECT_EQ(characters, (std::u32string{U'a', U'\u00E9', U'\u20AC', U'\U0001F600'}));
  EXPECT_EQ(encode_utf8(characters), text);
  EXPECT_TRUE(is_valid_utf8(text));
  EXPECT_EQ(utf8_length(text), 4u);
}

TEST(Utf8, InvalidSequencesAreRefusedOrReplaced) {
  // In order: a lone continuation byte, two overlong forms of a slash, a surrogate, a value above
  // U+10FFFF, two cut-short sequences, and two that start with bytes UTF-8 never uses.
  for (const std::string bad : {"\x80", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                                "\xC3", "\xE2\x82", "\xFF", "\xF8\x88\x80\x80\x80"}) {
    EXPECT_FALSE(is_valid_utf8(bad)) << bad.size();
    EXPECT_FALSE(decode_utf8_strict(bad));
  }
  // One U+FFFD per maximal invalid subpart: a cut-short three-byte sequence is one.
  EXPECT_EQ(decode_utf8("a\xE2\x82"
                        "b"),
            (std::u32string{U'a', kReplacementCharacter, U'b'}));
  // After 0xED only 0x80 to 0x9F may follow, so 0xA0 does not continue it and each of the three
  // bytes is replaced alone.
  EXPECT_EQ(decode_utf8("\xED\xA0\x80"), std::u32string(3, kReplacementCharacter));
  EXPECT_EQ(decode_utf8("\xC0\xAF"), std::u32string(2, kReplacementCharacter));
}

TEST(Utf8, DecodeAtGivesTheLength) {
  const auto step = decode_utf8_at("x\xE2\x82\xAC", 1);
  ASSERT_TRUE(step);
  EXPECT_EQ(step->character, U'\u20AC');
  EXPECT_EQ(step->length, 3u);
  // A position at the end of the text gives no step, so a loop over the text can stop there.
  EXPECT_FALSE(decode_utf8_at("x", 1));
  EXPECT_FALSE(decode_utf8_at("\x80", 0));
}

TEST(Utf8, EncodingReplacesWhatIsNoCharacter) {
  std::string out;
  append_utf8(out, 0xD800);
  append_utf8(out, 0x110000);
  EXPECT_EQ(out, "\xEF\xBF\xBD\xEF\xBF\xBD");
  out.clear();
  append_utf8(out, 0x10FFFF);
  EXPECT_EQ(out, "\xF4\x8F\xBF\xBF");
}

TEST(Utf8, CutsByCharactersNotBytes) {
  const std::string text = "ñandú€x";
  EXPECT_EQ(utf8_prefix(text, 2), "ña");
  EXPECT_EQ(utf8_prefix(text, 5), "ñandú");
  EXPECT_EQ(utf8_prefix(text, 100), text);
  EXPECT_EQ(utf8_prefix(text, 0), "");
  EXPECT_EQ(utf8_substr(text, 4, 2), "ú€");
  EXPECT_EQ(utf8_substr(text, 6), "x");
  // A start beyond the seven characters gives empty text, where std::string::substr would throw.
  EXPECT_EQ(utf8_substr(text, 9), "");
  // The first character takes two bytes, so character 1 starts at byte 2.
  EXPECT_EQ(utf8_offset(text, 1), 2u);
}

TEST(Utf8, ReplacesAsPythonDoes) {
  const Json& cases = testing::text_cases()["utf8_replace"];
  ASSERT_GE(cases.size(), 800u);
  for (const Json& entry : cases) {
    // The bytes are stored as hex because a JSON string cannot hold invalid UTF-8.
    const auto& hex = entry[0].get_ref<const std::string&>();
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
      bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    std::u32string expected;
    for (const Json& c : entry[1]) expected.push_back(static_cast<char32_t>(c.get<std::uint32_t>()));
    EXPECT_EQ(decode_utf8(bytes), expected) << hex;
    // This holds only while no input in the table spells out U+FFFD itself, which is valid UTF-8.
    EXPECT_EQ(is_valid_utf8(bytes), expected.find(kReplacementCharacter) == std::u32string::npos) << hex;
    EXPECT_EQ(utf8_length(bytes), expected.size()) << hex;
  }
}

}  // namespace
}  // namespace vq::base
