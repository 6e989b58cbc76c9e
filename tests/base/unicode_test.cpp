/*
 * Checks the character classes, case mapping and trimming on characters chosen from the borders of
 * each class. The predicates take one code point, while the trimming and the _utf8 functions take
 * UTF-8 text. The ascii_ functions are held to A to Z and must leave other letters as they are.
 */
#include "base/unicode.h"

#include <gtest/gtest.h>

namespace vq::base {
namespace {

TEST(Unicode, WhiteSpace) {
  for (const char32_t c : {U'\t', U'\n', U'\r', U' ', U'\u0085', U'\u00A0', U'\u1680', U'\u2000', U'\u200A',
                           U'\u2028', U'\u2029', U'\u202F', U'\u205F', U'\u3000'}) {
    EXPECT_TRUE(is_white_space(c)) << static_cast<unsigned>(c);
    EXPECT_TRUE(is_py_space(c)) << static_cast<unsigned>(c);
  }
  EXPECT_FALSE(is_white_space(U'\u200B'));  // zero width space is not white space
  // U+001C to U+001F are where the two tests part: Python's isspace accepts these separators, but
  // Unicode does not give them the White_Space property.
  EXPECT_FALSE(is_white_space(U'\u001C'));
  EXPECT_TRUE(is_py_space(U'\u001C'));
  EXPECT_TRUE(is_py_space(U'\u001F'));
  EXPECT_FALSE(is_py_space(U'\u0008'));
  EXPECT_FALSE(is_white_space(U'a'));
}

TEST(Unicode, Letters) {
  EXPECT_TRUE(is_alphabetic(U'a'));
  EXPECT_TRUE(is_alphabetic(U'Z'));
  EXPECT_TRUE(is_alphabetic(U'ñ'));
  EXPECT_TRUE(is_alphabetic(U'\u00AA'));  // feminine ordinal
  EXPECT_TRUE(is_alphabetic(U'中'));
  EXPECT_TRUE(is_alphabetic(U'\u0345'));  // a combining mark that is Alphabetic
  EXPECT_FALSE(is_alphabetic(U'1'));
  EXPECT_FALSE(is_alphabetic(U'_'));
  EXPECT_FALSE(is_alphabetic(U'·'));
  EXPECT_FALSE(is_alphabetic(U'\u00D7'));  // multiplication sign
}

TEST(Unicode, Digits) {
  EXPECT_TRUE(is_numeric(U'7'));
  EXPECT_TRUE(is_numeric(U'\u00B2'));  // superscript two (No)
  EXPECT_TRUE(is_numeric(U'\u2167'));  // roman numeral eight (Nl)
  EXPECT_TRUE(is_numeric(U'\u0663'));  // arabic-indic three (Nd)
  EXPECT_FALSE(is_numeric(U'a'));
  // is_decimal_digit takes Nd alone, while is_numeric also takes Nl and No; superscript two is
  // therefore numeric but no decimal digit.
  EXPECT_TRUE(is_decimal_digit(U'\u0663'));
  EXPECT_FALSE(is_decimal_digit(U'\u00B2'));
  EXPECT_TRUE(is_alphanumeric(U'\u00B2'));
  EXPECT_FALSE(is_alphanumeric(U'-'));
}

TEST(Unicode, Case) {
  EXPECT_TRUE(is_lowercase(U'a'));
  EXPECT_TRUE(is_lowercase(U'ß'));
  EXPECT_TRUE(is_lowercase(U'\u00AA'));  // Lowercase by Other_Lowercase
  EXPECT_FALSE(is_lowercase(U'A'));
  EXPECT_TRUE(is_uppercase(U'Ñ'));
  EXPECT_FALSE(is_uppercase(U'ñ'));
  // A character without case is neither upper nor lower, so one test is not the negation of the
  // other.
  EXPECT_FALSE(is_uppercase(U'1'));
}

TEST(Unicode, CaseMapping) {
  EXPECT_EQ(to_upper(U'a'), U"A");
  EXPECT_EQ(to_upper(U'ñ'), U"Ñ");
  // The mapping returns a string because one character can become several, as here and for U+0130
  // below.
  EXPECT_EQ(to_upper(U'ß'), U"SS");
  EXPECT_EQ(to_upper(U'\uFB01'), U"FI");  // ligature fi
  EXPECT_EQ(to_upper(U'1'), U"1");
  // Two bytes in UTF-8 become three, so text cannot be mapped in place byte for byte.
  EXPECT_EQ(to_upper(U'\u0250'), U"\u2C6F");  // turned a
  EXPECT_EQ(to_lower(U'Á'), U"á");
  EXPECT_EQ(to_lower(U'\u0130'), U"i\u0307");  // capital I with dot above
  EXPECT_EQ(to_lower(U'a'), U"a");
  EXPECT_EQ(to_upper_utf8("¿qué tal, señor?"), "¿QUÉ TAL, SEÑOR?");
  EXPECT_EQ(to_lower_utf8("ÁRBOL Ñ"), "árbol ñ");
}

TEST(Unicode, Trim) {
  // The spaces at the ends take one, two or three bytes each, so trimming has to step by
  // characters.
  EXPECT_EQ(trim_white_space("\u00A0 hola \u3000\n"), "hola");
  EXPECT_EQ(trim_white_space(" \t "), "");
  EXPECT_EQ(trim_white_space("a b"), "a b");
  EXPECT_EQ(trim_white_space_start("  x "), "x ");
  EXPECT_EQ(trim_white_space_end("  x\u2028"), "  x");
  // These are the first two bytes of U+2028; without the third they are no white space and must
  // not be trimmed.
  EXPECT_EQ(trim_white_space_end("\xE2\x80"), "\xE2\x80");  // cut-short text stays
}

TEST(Unicode, Ascii) {
  EXPECT_EQ(ascii_lower("Cod25-COD.exe Ñ"), "cod25-cod.exe Ñ");
  EXPECT_TRUE(ascii_iequals("BF6.exe", "bf6.EXE"));
  EXPECT_FALSE(ascii_iequals("bf6.exe", "bf6.ex"));
  // The two letters differ only in case, but they lie outside ASCII and so do not match.
  EXPECT_FALSE(ascii_iequals("Ñ", "ñ"));
}

}  // namespace
}  // namespace vq::base
