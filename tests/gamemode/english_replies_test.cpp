// The page's game-mode answers read in English when it asks for it, composed ones included.
#include <gtest/gtest.h>

#include "common/translation.h"
#include "gamemode/play_apps.h"

namespace vq::gamemode {
namespace {

TEST(EnglishReplies, TheAppListsAnswersFindTheirRows) {
  struct Case {
    const char* body;
    const char* english;
  };
  // The second and last rows are refused edits, so the explanations given with a refusal are
  // looked up as well as the confirmations.
  const Case cases[] = {
      {R"({"id":"dropbox","close":true})", "Dropbox: closed when play starts and opened again when it ends."},
      {R"({"id":"ghub","close":true})",
       "Logitech G HUB is never closed: your peripherals or the game need it."},
      {R"({"id":"spotify","affinity":false})", "Spotify: stays on its cores while you play."},
      {R"({"add":"tool.exe"})", "tool.exe added: lower priority while you play."},
      {R"({"add":"x"})", "Type the executable's name, for example app.exe."},
  };
  // Each row starts from an empty object, so no edit sees an earlier one. The message is composed
  // first and translated afterwards, which means the table has to match text that already has an
  // app's name in it.
  for (const auto& c : cases) {
    base::Json choices = base::Json::object();
    const auto edit = edit_play_apps(choices, *base::parse_json(c.body));
    EXPECT_EQ(common::translate_text(edit.msg), c.english) << c.body;
  }
  // Passed in directly, without an edit, so this literal has to equal the Spanish answer to the
  // letter.
  EXPECT_EQ(common::translate_text("Spotify: ya no se cerrará al jugar. Se aplica en la próxima partida."),
            "Spotify: no longer closed while playing. It applies from the next match.");
}

}  // namespace
}  // namespace vq::gamemode
