#include <gtest/gtest.h>

#include "common/translation.h"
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

}  // namespace
}  // namespace vq::matches
