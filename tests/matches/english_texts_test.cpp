#include <gtest/gtest.h>

#include "common/translation.h"
#include "matches/map_table.h"
#include "matches/match_verdict.h"

namespace vq::matches {
namespace {

using base::Json;

TEST(EnglishTexts, VerdictLinesAndActionMessagesAreTranslated) {
  EXPECT_EQ(common::translate_text("Modo análisis desactivado."), "Analysis mode off.");
  const Json verdict = match_verdict({{"hitch_min", 0.3}, {"hitch", 9}, {"map", "rebirth"}},
                                     {{"hitch_min", 0.1}, {"map", "verdansk"}}, Json::array());
  const Json english = common::translate_json(verdict);
  EXPECT_EQ(english["lines"][0]["text"],
            "More noticeable stutters: 0.3 per minute against 0.1 (9 in the whole match).");
  EXPECT_EQ(english["map_note"],
            "Different maps (Rebirth Island and Verdansk): one is large and the other small: compare FPS "
            "with care; "
            "stability and stutters depend less on the map.");
}

// The page compares the verdict's words, a match's map and a map row's size with the codes the
// program writes; in English they stay those codes while the names beside them are translated.
TEST(EnglishTexts, TheCodesThePageComparesStayAsTheyAre) {
  const Json clear = match_verdict({{"low1", 90}, {"stab", 90}, {"hitch_min", 0.1}},
                                   {{"low1", 80}, {"stab", 80}, {"hitch_min", 0.9}}, Json::array());
  const Json likely =
      match_verdict({{"low1", 90}, {"stab", 90}}, {{"low1", 80}, {"stab", 80}}, Json::array());
  const Json quiet = match_verdict({{"low1", 80}}, {{"low1", 80}}, Json::array());
  EXPECT_EQ(clear["conf"], "clara");
  EXPECT_EQ(likely["conf"], "probable");
  for (const Json& verdict : {clear, likely})
    EXPECT_EQ(common::translate_json(verdict)["conf"], verdict["conf"]);
  // The third confidence is words, not a code; the page reads any other value as that one.
  EXPECT_EQ(common::translate_json(quiet)["conf"], "within the noise");
  for (const Json& verdict : {clear, likely, quiet})
    EXPECT_EQ(common::translate_json(verdict)["verdict"], verdict["verdict"]);
  const Json red_line = match_verdict({{"loss", 2}}, Json::object(), Json::array());
  EXPECT_EQ(common::translate_json(red_line)["lines"][0]["lvl"], "red");

  for (const char* map : {"chico", "grande", "otro_chico", "rebirth"}) {
    const Json match{{"map", map}};
    EXPECT_EQ(common::translate_json(match), match);
  }
  const Json rows = common::translate_json(game_map_rows("bo7"));
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i]["size"], game_map_rows("bo7")[i]["size"]);
  EXPECT_EQ(rows.back()["name"], "Other small map (Resurgence)");
}

}  // namespace
}  // namespace vq::matches
