/*
 * Follows a game config file from raw bytes to JSON entries. Bytes are decoded to UTF-8, the text
 * is split into lines, and each assignment line yields a key, index, value and comment. The
 * comment then becomes either a constraint (a range or a list of options) or part of the
 * description. The number helpers that the ranges depend on are tested last.
 */
#include "gamesettings/config_text.h"

#include <gtest/gtest.h>

#include <string>

namespace vq::gamesettings {
namespace {

using base::Json;
using namespace std::string_literals;

// Gathers the parsed entries in one JSON array, so that tests can index them and compare them as
// JSON.
Json parse(std::string_view text) {
  Json list = Json::array();
  for (Json& entry : parse_game_config_lines(text)) list.push_back(std::move(entry));
  return list;
}

TEST(ConfigText, DecodesEveryEncodingToTheSameText) {
  const std::string text = "A = \u00e9\r\n";
  // UTF-16 little endian with and without a byte order mark, big endian with one, then UTF-8 with
  // and without one. The s suffix keeps the embedded zero bytes, and the split literals stop a hex
  // escape from swallowing the letter A.
  const std::string files[] = {
      "\xFF\xFE"
      "A\0 \0=\0 \0\xE9\0\r\0\n\0"s,
      "A\0 \0=\0 \0\xE9\0\r\0\n\0"s,
      "\xFE\xFF\0A\0 \0=\0 \0\xE9\0\r\0\n"s,
      "\xEF\xBB\xBF"
      "A = \xC3\xA9\r\n",
      "A = \xC3\xA9\r\n",
  };
  for (const std::string& bytes : files) EXPECT_EQ(decode_config_bytes(bytes), text);
  // The odd last byte is half a UTF-16 unit and becomes one replacement character.
  EXPECT_EQ(decode_config_bytes("\xFF\xFE"
                                "A\0B"s),
            "A\uFFFD");
  // D800 is a high surrogate with no partner, so it is replaced too.
  EXPECT_EQ(decode_config_bytes("A\0\x00\xD8"s), "A\uFFFD");
  EXPECT_EQ(decode_config_bytes("A \xFF"), "A \uFFFD");
}

TEST(ConfigText, ParsesAssignmentLines) {
  // Only the first number after @ is kept as the index, and a ":0.0" suffix is dropped without
  // giving one. A bare "//" gives an empty comment, which differs from no comment. Quotes stay on
  // the value at this stage.
  const struct {
    const char* line;
    const char* key;
    std::optional<std::string> idx;
    const char* value;
    std::optional<std::string> comment;
  } cases[] = {
      {"RendererWorkerCount@0;51989;59387 = 16 // -1 to 16", "RendererWorkerCount", "0", "16", "-1 to 16"},
      {"Preset@2 = Ultra", "Preset", "2", "Ultra", std::nullopt},
      {"Preset:0.0 = Ultra", "Preset", std::nullopt, "Ultra", std::nullopt},
      {"Name = \"a b\"  //", "Name", std::nullopt, "\"a b\"", ""},
      {"Note = a//b", "Note", std::nullopt, "a", "b"},
      {"Empty =", "Empty", std::nullopt, "", std::nullopt},
      {"_x.y\u00e9 =\tv \t// \t c ", "_x.y\u00e9", std::nullopt, "v", "c "},
      {"Idx@\u0663 = 1", "Idx", "\u0663", "1", std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<ConfigAssignment> parsed = parse_config_assignment(c.line);
    // Must be an ASSERT, since the lines after it dereference the optional.
    ASSERT_TRUE(parsed) << c.line;
    EXPECT_EQ(parsed->key, c.key) << c.line;
    EXPECT_EQ(parsed->idx, c.idx) << c.line;
    EXPECT_EQ(parsed->value, c.value) << c.line;
    EXPECT_EQ(parsed->comment, c.comment) << c.line;
  }
  for (const char* line : {"Name", "Name ", "9Lives = 1", "A@ = 1", "A@1 1", "A:b", "A b = 1", "= 1", ""}) {
    EXPECT_FALSE(parse_config_assignment(line)) << line;
  }
}

TEST(ConfigText, BuildsEntriesWithTheirConstraints) {
  // The 400 nines are too large for a double and exercise an upper bound that cannot be
  // represented.
  const Json entries = parse(std::string("VideoMemoryScale@0;111;222 = 0.85 // 0.5 to 1\n") +
                             "Preset@2 = \"Ultra\" // One Of [Low, Medium, High]\n"
                             "Commas = 1 // one of , ,\n"
                             "Bare = 1 // one of\n"
                             "Twice = 1 // 1 to 2 to 3\n"
                             "Huge = 1 // -1 to " +
                             std::string(400, '9') + "\n");
  ASSERT_EQ(entries.size(), 6u);
  // Index 0 leaves the uid equal to the key, while index 2 below gives "Preset@2". A comment read
  // as a range leaves the description empty.
  EXPECT_EQ(entries[0],
            *base::parse_json(R"({"key":"VideoMemoryScale","idx":"0","uid":"VideoMemoryScale","value":"0.85",
                                   "desc":"","options":null,"range":[0.5,1.0]})"));
  EXPECT_EQ(entries[1]["uid"], "Preset@2");
  EXPECT_EQ(entries[1]["value"], "Ultra");
  // The list is split at commas and trimmed, so the brackets stay on the outer options.
  EXPECT_EQ(entries[1]["options"], Json::array({"[Low", "Medium", "High]"}));
  // Commas with nothing between them still make a list, an empty one; "one of" with nothing after
  // it is plain description.
  EXPECT_EQ(entries[2]["options"], Json::array());
  EXPECT_EQ(entries[3]["options"], nullptr);
  EXPECT_EQ(entries[3]["desc"], "one of");
  EXPECT_EQ(entries[4]["range"], nullptr);
  EXPECT_EQ(entries[4]["desc"], "1 to 2 to 3");
  // The lower bound survives and the overflowing upper one is null.
  EXPECT_EQ(entries[5]["range"], Json::array({-1.0, nullptr}));
}

TEST(ConfigText, TakesTheLastTwoCommentsAsTheDescription) {
  // A line that is no assignment does not discard the comments gathered so far, but a blank line
  // does. A trailing comment is appended after those above it.
  const Json entries = parse(
      "// First\n# Texture quality\n//// Higher is sharper\nnot an assignment line\nTextureQuality = 3\n"
      "// Lost\n\nAfterBlank = 1\n"
      "// Kept\nTrailing = 1 // says why\n"
      "\xE2\x80\xA8Last = 2");
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0]["desc"], "Texture quality Higher is sharper");
  EXPECT_EQ(entries[1]["desc"], "");
  EXPECT_EQ(entries[2]["desc"], "Kept says why");
  EXPECT_EQ(entries[3]["key"], "Last");
}

TEST(ConfigText, SplitsAtEveryLineBreak) {
  // The literal is cut before D and E because both are hex digits and would be read into the
  // escape.
  const Json entries = parse(
      "A = 1\r\nB = 2\rC = 3\x0b"
      "D = 4\xc2\x85"
      "E = 5\n");
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[4]["value"], "5");
}

TEST(ConfigText, ARangeThatDoesNotReadAsNumbersIsAnOrdinaryComment) {
  const Json entries = parse(
      "A = 1\n"
      "VideoMemoryScale = 0.55 // 0.1.2 to 1\n"
      "B = 2 // . to 5\n"
      "TextureQuality = 3 // 0 to 4\n");
  // The unreadable bounds must not cost the entry itself or the ones around it.
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[1]["value"], "0.55");
  EXPECT_EQ(entries[1]["range"], nullptr);
  EXPECT_EQ(entries[1]["options"], nullptr);
  EXPECT_EQ(entries[1]["desc"], "0.1.2 to 1");
  EXPECT_EQ(entries[2]["desc"], ". to 5");
  EXPECT_EQ(entries[3]["range"], Json::array({0.0, 4.0}));
}

TEST(ConfigText, ReadsNumbersOfAnyScript) {
  // This checks only the shape, an optional minus and then digits or dots, so "." and "1.2.3" pass
  // although they do not convert to a number.
  for (const char* text : {"1", "-1", "1.5", ".", "1.2.3", "\u0663\u0664", "\u096f"}) {
    EXPECT_TRUE(is_number_text(text)) << text;
  }
  // Exponents are refused here, while parse_float_text below accepts them.
  for (const char* text : {"", "-", "1e5", "+1", "--1", "1 "}) EXPECT_FALSE(is_number_text(text)) << text;
  // Arabic-Indic three and four followed by ".5" read as 34.5.
  EXPECT_EQ(*parse_float_text("\u0663\u0664.5"), 34.5);
  EXPECT_EQ(*parse_float_text("\u096f"), 9.0);
  EXPECT_EQ(*parse_float_text("-2.5e1"), -25.0);
  EXPECT_EQ(parse_float_text("1.2.3").error(), "could not convert string to float: '1.2.3'");
}

}  // namespace
}  // namespace vq::gamesettings
