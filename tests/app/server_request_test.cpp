/*
 * Pins down how the request helpers take apart a request target, its headers and its body, calling
 * them directly on literals with no server running. split_query hands back the still-encoded text
 * of one parameter, query_text decodes it, and query_flag and query_u64 accept only strict
 * spellings. Input that cannot be used comes back as an absent value, false or an empty JSON
 * object, so a caller needs no exception handling.
 */
#include <gtest/gtest.h>

#include "app/request_helpers.h"

namespace vq::app {
namespace {

TEST(UrlDecode, PlusIsABlankAndPercentPairsAreBytes) {
  EXPECT_EQ(url_decode("a+b"), "a b");
  EXPECT_EQ(url_decode("%41"), "A");
  EXPECT_EQ(url_decode("%C3%A9"), "\xC3\xA9");
}

TEST(UrlDecode, IncompleteOrNonHexPercentStays) {
  EXPECT_EQ(url_decode("%4"), "%4");
  EXPECT_EQ(url_decode("a%"), "a%");
  EXPECT_EQ(url_decode("%zz"), "%zz");
  // The first percent has "%4" after it, which is no hex pair, so it stays and decoding resumes at
  // the very next character, where %41 gives A.
  EXPECT_EQ(url_decode("%%41"), "%A");
}

TEST(UrlDecode, PercentPlusDigitIsThatByte) { EXPECT_EQ(url_decode("%+5"), std::string(1, '\x05')); }

TEST(UrlDecode, InvalidUtf8BecomesReplacementCharacter) {
  EXPECT_EQ(url_decode("%FF"), "\xEF\xBF\xBD");
  EXPECT_EQ(url_decode("a%C3"), "a\xEF\xBF\xBD");
  // These bytes would encode the surrogate U+D800, which UTF-8 forbids. Each of the three bytes
  // gets its own replacement character.
  EXPECT_EQ(url_decode("%ED%A0%80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(SplitQuery, NoQuestionMarkGivesAbsent) {
  EXPECT_FALSE(split_query("/api/x", "a"));
  EXPECT_FALSE(split_query("", "a"));
}

TEST(SplitQuery, PartsAndValues) {
  // A name without an equals sign is present with an empty value, which is different from absent.
  EXPECT_EQ(split_query("/x?a&b=1", "a"), "");
  EXPECT_EQ(split_query("/x?a&b=1", "b"), "1");
  EXPECT_EQ(split_query("/x?b=1&b=2", "b"), "1");
  EXPECT_FALSE(split_query("/x?X=1", "x"));
  EXPECT_EQ(split_query("/x?a=b=c", "a"), "b=c");
  EXPECT_EQ(split_query("/x?s=%20", "s"), "%20");
  EXPECT_EQ(split_query("/x?&&a=2", "a"), "2");
  EXPECT_EQ(split_query("/x?a=1?b=2", "a"), "1?b=2");
  EXPECT_EQ(split_query("/x?=5", ""), "5");
}

TEST(QueryValues, TextFlagAndDefaults) {
  EXPECT_EQ(query_text("/x?t=a%20b+c", "t"), "a b c");
  EXPECT_EQ(query_text("/x", "t"), "");
  EXPECT_TRUE(query_flag("/x?refresh=1", "refresh"));
  EXPECT_FALSE(query_flag("/x?refresh=01", "refresh"));
  EXPECT_FALSE(query_flag("/x?refresh=true", "refresh"));
}

TEST(QueryNumber, DigitsOnlyWithinSixtyFourBits) {
  EXPECT_EQ(query_u64("/x?n=12", "n"), 12u);
  EXPECT_EQ(query_u64("/x?n=18446744073709551615", "n"), 18446744073709551615ull);
  EXPECT_FALSE(query_u64("/x?n=", "n"));
  EXPECT_FALSE(query_u64("/x?n=+1", "n"));
  EXPECT_FALSE(query_u64("/x?n=1a", "n"));
  EXPECT_FALSE(query_u64("/x?n=%201", "n"));
  EXPECT_FALSE(query_u64("/x?n= 1", "n"));
  // One above the largest 64-bit value has to be refused, not wrapped to 0.
  EXPECT_FALSE(query_u64("/x?n=18446744073709551616", "n"));
  EXPECT_FALSE(query_u64("/x?n=99999999999999999999", "n"));
  EXPECT_FALSE(query_u64("/x", "n"));
}

TEST(WantsEnglish, HeaderNameAndValueIgnoreCase) {
  EXPECT_TRUE(wants_english({{"X-LANG", "EN"}}));
  // A later header of the same name can still say yes, so the search must not stop at the first
  // one.
  EXPECT_TRUE(wants_english({{"x-lang", "es"}, {"x-lang", "en"}}));
  EXPECT_FALSE(wants_english({{"x-lang", "en-US"}}));
  EXPECT_FALSE(wants_english({{"x-lang", " en"}}));
  EXPECT_FALSE(wants_english({}));
}

TEST(BodyJson, AnythingButJsonIsTheEmptyObject) {
  EXPECT_EQ(body_json(""), base::Json::object());
  EXPECT_EQ(body_json("not json"), base::Json::object());
  EXPECT_EQ(body_json("{\"a\":\"\xFF\"}"), base::Json::object());
  EXPECT_EQ(body_json("[1,2]"), base::Json::parse("[1,2]"));
  EXPECT_EQ(body_json("7"), base::Json(7));
  EXPECT_EQ(body_json("{\"on\":true}")["on"], true);
}

TEST(BodyJson, DeepNestingIsTheEmptyObjectNotACrash) {
  EXPECT_EQ(body_json(std::string(1000000, '[')), base::Json::object());
  // The brackets balance here, so the empty object comes from the nesting depth and not from a
  // syntax error.
  EXPECT_EQ(body_json(std::string(100000, '[') + std::string(100000, ']')), base::Json::object());
}

TEST(BodyJson, OnlyTheFirstFourMebibytesCount) {
  // Taken whole this is valid JSON, 8 bytes over the limit. Cut at kMaxBodyBytes it loses the
  // closing quote and brace and no longer parses.
  std::string body = "{\"a\":\"" + std::string(kMaxBodyBytes, 'x') + "\"}";
  EXPECT_EQ(body_json(body), base::Json::object());
}

TEST(UrlPath, UpToTheFirstQuestionMark) {
  EXPECT_EQ(url_path("/api/version?x=1?y"), "/api/version");
  EXPECT_EQ(url_path("/api/version"), "/api/version");
}

}  // namespace
}  // namespace vq::app
