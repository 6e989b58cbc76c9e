/*
 * Exercises the list of apps a player can have closed or slowed during a game. The player's
 * choices live in one JSON object: edit_play_apps changes it or explains a refusal, play_apps
 * merges it with the built-in list, and the remaining functions answer questions about the merged
 * result. Since the choices are passed in, each test builds its own and touches neither files nor
 * processes.
 */
#include "gamemode/play_apps.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/json.h"

namespace vq::gamemode {
namespace {

// The result refers to an element of apps, so the vector has to be a named one that outlives it.
const PlayApp& app_with_id(const std::vector<PlayApp>& apps, std::string_view id) {
  const auto found = std::find_if(apps.begin(), apps.end(), [&](const PlayApp& a) { return a.id == id; });
  EXPECT_NE(found, apps.end()) << id;
  return *found;
}

TEST(PlayApps, NothingIsClosedByDefaultAndEveryGroupIsThere) {
  const auto apps = play_apps(base::Json::object());
  EXPECT_TRUE(std::none_of(apps.begin(), apps.end(), [](const PlayApp& a) { return a.close; }));
  for (const AppGroup group : {AppGroup::companion, AppGroup::closeable, AppGroup::untouched}) {
    EXPECT_TRUE(std::any_of(apps.begin(), apps.end(), [&](const PlayApp& a) { return a.group == group; }));
  }
  // Streaming keeps its priority and only changes cores.
  EXPECT_TRUE(app_with_id(apps, "obs").affinity);
  EXPECT_FALSE(app_with_id(apps, "obs").priority);
}

TEST(PlayApps, EditsChangeTheStoredChoicesOrSayWhyNot) {
  struct Case {
    const char* body;
    bool ok;
    const char* msg_part;
  };
  // Typed names are trimmed and lower-cased, so "  MyTool.EXE " becomes mytool.exe. A path or a
  // name without .exe is refused, as is an app the built-in list already has, and only apps the
  // user added can be removed.
  const Case cases[] = {
      {R"({"id":"dropbox","close":true})", true, "se cerrará"},
      {R"({"id":"ghub","close":true})", false, "no se cierra nunca"},
      {R"({"id":"nothing","close":true})", false, "no está en la lista"},
      {R"({"id":"dropbox"})", false, "qué cambiar"},
      {R"({"add":"  MyTool.EXE "})", true, "mytool.exe añadida"},
      {R"({"add":"C:\\apps\\tool.exe"})", false, "nombre del ejecutable"},
      {R"({"add":"tool"})", false, "nombre del ejecutable"},
      {R"({"add":"Spotify.exe"})", false, "Spotify ya está"},
      {R"({"remove":"spotify"})", false, "añadiste tú"},
  };
  for (const auto& c : cases) {
    // A fresh object for each row keeps an accepted edit from changing the answer to the next one.
    base::Json choices = base::Json::object();
    const auto edit = edit_play_apps(choices, *base::parse_json(c.body));
    EXPECT_EQ(edit.ok, c.ok) << c.body;
    EXPECT_NE(edit.msg.find(c.msg_part), std::string::npos) << c.body << " → " << edit.msg;
  }
}

TEST(PlayApps, TheUsersOwnAppIsAddedChangedAndRemoved) {
  base::Json choices = base::Json::object();
  ASSERT_TRUE(edit_play_apps(choices, *base::parse_json(R"({"add":"mytool.exe"})")).ok);
  // The duplicate is found although the case differs, because names are stored in lower case.
  EXPECT_FALSE(edit_play_apps(choices, *base::parse_json(R"({"add":"MYTOOL.exe"})")).ok);
  // A user's app gets the id "custom:" followed by its lower-cased executable name; later edits
  // and the removal have to use that id.
  ASSERT_TRUE(edit_play_apps(choices, *base::parse_json(R"({"id":"custom:mytool.exe","close":true})")).ok);
  ASSERT_TRUE(edit_play_apps(choices, *base::parse_json(R"({"id":"dropbox","priority":false})")).ok);

  const auto apps = play_apps(choices);
  const PlayApp& mine = app_with_id(apps, "custom:mytool.exe");
  EXPECT_EQ(mine.group, AppGroup::custom);
  EXPECT_TRUE(mine.close);
  EXPECT_FALSE(app_with_id(apps, "dropbox").priority);
  // Compares addresses: the lookup returns a pointer to the element inside apps, not to a copy.
  EXPECT_EQ(play_app_of_exe(apps, "MyTool.exe"), &mine);

  ASSERT_TRUE(edit_play_apps(choices, *base::parse_json(R"({"remove":"custom:mytool.exe"})")).ok);
  // The temporary vector lives until the end of this statement, which is enough for a comparison
  // with null; a pointer kept longer would dangle.
  EXPECT_EQ(play_app_of_exe(play_apps(choices), "mytool.exe"), nullptr);
}

TEST(PlayApps, AStoredCloseOnAnUntouchedAppDoesNotCount) {
  // Stored choices are checked again on reading, not only when edited. The close flag loses to the
  // app's group, "a/b.exe" is no bare file name and 3 is no object, so neither custom entry is
  // taken over.
  const auto choices =
      *base::parse_json(R"({"apps":{"ghub":{"close":true}},"custom":[{"exe":"a/b.exe"}, 3]})");
  const auto apps = play_apps(choices);
  EXPECT_FALSE(app_with_id(apps, "ghub").close);
  EXPECT_TRUE(
      std::none_of(apps.begin(), apps.end(), [](const PlayApp& a) { return a.group == AppGroup::custom; }));
}

// Kind "app" means lower priority and other cores, "stream" means other cores only, and no kind
// means left alone. Discord is detected as "app", but with priority switched off it comes out as
// "stream"; Spotify has both switched off and gets no kind.
TEST(PlayApps, TheUsersChoicesDecideHowAProcessIsBraked) {
  base::Json choices = *base::parse_json(
      R"({"apps":{"discord":{"priority":false},"spotify":{"priority":false,"affinity":false}}})");
  const auto apps = play_apps(choices);
  struct Case {
    const char* exe;
    std::optional<std::string> detected;
    std::optional<std::string> kind;
  };
  const Case cases[] = {
      {"Discord.exe", "app", "stream"},      // affinity only: moved, not slowed
      {"spotify.exe", "app", std::nullopt},  // neither: left alone
      {"obs64.exe", "stream", "stream"},     // the list agrees with detection
      {"dropbox.exe", std::nullopt, "app"},  // braked although nothing detected it
      {"chrome.exe", "web", "web"},          // not in the list: detection decides
      {"unknown.exe", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(kind_with_choices(apps, c.exe, c.detected), c.kind) << c.exe;
}

TEST(PlayApps, TheViewSaysWhatRunsAndWhatCanBeClosed) {
  // The second argument names the executables now running, which is where each app's running flag
  // comes from.
  const auto view = play_apps_json(play_apps(base::Json::object()), {"dropbox.exe"});
  bool saw_dropbox = false;
  for (const auto& app : view["apps"]) {
    if (app["id"] == "dropbox") {
      saw_dropbox = true;
      EXPECT_TRUE(app["running"].get<bool>());
      EXPECT_EQ(app["category"], "closeable");
    }
    if (app["category"] == "untouched") {
      EXPECT_FALSE(app["can_close"].get<bool>());
    }
  }
  // Without this the test would pass on an empty list, as the loop's checks would never run.
  EXPECT_TRUE(saw_dropbox);
}

}  // namespace
}  // namespace vq::gamemode
