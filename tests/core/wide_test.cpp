/*
 * Checks UTF-8 to wide conversion by round trip, and that malformed input becomes U+FFFD instead
 * of failing the call.
 */
#include "core/wide.h"

#include <gtest/gtest.h>

namespace vq::core {
namespace {

TEST(Wide, RoundTripsEveryPlane) {
  const std::string text = "año € 𝄞 日本";
  EXPECT_EQ(from_wide(to_wide(text)), text);
  EXPECT_EQ(to_wide("€"), std::wstring(1, static_cast<wchar_t>(0x20AC)));
  // Outside the basic plane one character takes a surrogate pair, hence two units.
  EXPECT_EQ(to_wide("𝄞").size(), 2u);
}

TEST(Wide, ReplacesInvalidUtf8) {
  // The literal is split because "\xFFb" would be read as a single hex escape.
  EXPECT_EQ(from_wide(to_wide("a\xFF"
                              "b")),
            "a\uFFFD"
            "b");
  // A sequence cut short gives one replacement for its two bytes.
  EXPECT_EQ(from_wide(to_wide("\xE2\x82")), "\uFFFD");
  EXPECT_EQ(from_wide(to_wide("\xED\xA0\x80")), "\uFFFD\uFFFD\uFFFD");  // an encoded surrogate
}

TEST(Wide, ReplacesUnpairedSurrogates) {
  const std::wstring lone{static_cast<wchar_t>(0xD800), L'x', static_cast<wchar_t>(0xDC00)};
  EXPECT_EQ(from_wide(lone), "\uFFFDx\uFFFD");
}

TEST(Wide, BufferStopsAtTheFirstNul) {
  const wchar_t buffer[6] = {L'a', L'b', 0, L'c', L'd', L'e'};
  EXPECT_EQ(from_wide_buffer(buffer, 6), "ab");
  // Here the length ends the text before the NUL does.
  EXPECT_EQ(from_wide_buffer(buffer, 1), "a");
}

}  // namespace
}  // namespace vq::core
