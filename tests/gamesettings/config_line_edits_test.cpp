/*
 * Checks the editing of single values in a settings file while spacing, quotes, comments, line
 * endings and stray bytes stay. An edit passes through split_config_lines, rewrite_config_lines
 * and join_config_lines, which the helper edited chains together. The later tests cover the edit
 * map, the choice between two variants of a file, and the check that written values were kept.
 */
#include "gamesettings/config_line_edits.h"

#include <gtest/gtest.h>

namespace vq::gamesettings {
namespace {

using base::Json;

// Joining without a given newline puts back each line's own ending. The count is handed out only
// when a pointer is given.
std::string edited(std::string_view text, const char* edits, std::size_t* changed = nullptr) {
  std::vector<ConfigLine> lines = split_config_lines(text);
  const std::size_t count = rewrite_config_lines(lines, config_edit_map(*base::parse_json(edits)));
  if (changed != nullptr) *changed = count;
  return join_config_lines(lines);
}

TEST(ConfigLineEdits, OnlyTheValueCoreChanges) {
  // In "x//y" the comment starts without a space before it, so only "x" is replaced. The suffix
  // "@0;1;2" still belongs to uid A. A lone quote becomes a closed pair around the new value.
  const std::pair<const char*, const char*> cases[] = {
      {"A = \"Old\" // one of [Old, New]", "A = \"New\" // one of [Old, New]"},
      {"A = Old", "A = New"},
      {"A\t=\t Old \t// c", "A\t=\t New \t// c"},
      {"A = x//y", "A = New//y"},
      {"  A@0;1;2 = 3  ", "  A@0;1;2 = New  "},
      {"A =", "A =New"},
      {"A = \"", "A = \"New\""},
  };
  for (const auto& [line, expected] : cases)
    EXPECT_EQ(edited(line, R"([{"uid":"A","to":"New"}])"), expected) << line;
}

// Two settings on lines with different endings stay two lines, each keeping its own ending.
TEST(ConfigLineEdits, MixedLineEndingsAndStrayBytesStay) {
  const std::string text = "A = 1\nB = 2\r\nC = \xFF\xFE stray\rD = 4\n// \x80 note\r\nE = 5";
  std::size_t changed = 0;
  const std::string out = edited(text, R"([{"uid":"B","to":"20"},{"uid":"E","to":"50"}])", &changed);
  EXPECT_EQ(out, "A = 1\nB = 20\r\nC = \xFF\xFE stray\rD = 4\n// \x80 note\r\nE = 50");
  EXPECT_EQ(changed, 2u);
  EXPECT_EQ(edited(text, R"([{"uid":"A","to":"10"}])"),
            "A = 10\nB = 2\r\nC = \xFF\xFE stray\rD = 4\n// \x80 note\r\nE = 5");

  std::vector<ConfigLine> lines = split_config_lines("A = 1\nB = 2\r\n");
  // A newline given to the join replaces the ending of every line, which makes a mixed file
  // uniform.
  EXPECT_EQ(join_config_lines(lines, "\r\n"), "A = 1\r\nB = 2\r\n");
  EXPECT_EQ(join_config_lines(lines, "\n"), "A = 1\nB = 2\n");
  // One "\r\n" is enough to choose it, even after a plain "\n"; a lone "\r" does not count.
  EXPECT_EQ(variant_newline("A\nB\r\n"), "\r\n");
  EXPECT_EQ(variant_newline("A\nB\r"), "\n");
}

TEST(ConfigLineEdits, TheLaterEditOfAUidWinsAndKeepsItsPlace) {
  const ConfigEditMap map = config_edit_map(*base::parse_json(
      R"([{"uid":"A","to":"1"},{"uid":"B","to":2},{"uid":"A","to":"3"},{"to":"x"},{"uid":"C","extra":1}])"));
  // A holds the later value, 3, in its first place. The number 2 becomes text, and a missing uid
  // or value becomes the text "None".
  EXPECT_EQ(map, (ConfigEditMap{{"A", "3"}, {"B", "2"}, {"None", "x"}, {"C", "None"}}));
  // "A@0" and plain "A" share the uid A and both change; "A@2" is a setting of its own.
  EXPECT_EQ(edited("A@2 = 1\nA@0 = 1\nA = 1\n", R"([{"uid":"A","to":"7"}])"), "A@2 = 1\nA@0 = 7\nA = 7\n");
  EXPECT_EQ(edited("A = 1\n", "[]"), "A = 1\n");
}

TEST(ConfigLineEdits, ChoosesTheVariantWithTheMostSettings) {
  EXPECT_EQ(count_config_assignments("A = 1\r\n// x\nB = 2\nnot\n"), 2u);
  // The first number decides, so 5 beats 3 despite the 10. On a tie the larger second number wins,
  // and on a full tie the earlier variant.
  EXPECT_EQ(choose_variant_to_edit({{3, 10}, {5, 1}, {5, 1}}), 1u);
  EXPECT_EQ(choose_variant_to_edit({{5, 1}, {5, 9}}), 1u);
  EXPECT_EQ(choose_variant_to_edit({{5, 9}, {5, 9}}), 0u);
}

TEST(ConfigLineEdits, FindsValuesThatDidNotStick) {
  const std::vector<Json> entries = {Json::object({{"uid", "A"}, {"value", "1"}}),
                                     Json::object({{"uid", "B"}, {"value", "x"}}),
                                     Json::object({{"uid", "B"}, {"value", "2"}})};
  // Quotes do not count, so "1" in quotes equals 1. For the repeated B the last value, 2, is
  // compared, and Z, which has no entry, is not reported.
  EXPECT_EQ(mismatched_uids({{"A", "\"1\""}, {"B", "2"}, {"Z", "9"}}, entries), std::vector<std::string>{});
  // The result follows the order of the edits, not that of the entries.
  EXPECT_EQ(mismatched_uids({{"B", "x"}, {"A", "a//b"}}, entries), (std::vector<std::string>{"B", "A"}));
}

}  // namespace
}  // namespace vq::gamesettings
