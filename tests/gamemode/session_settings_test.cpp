/*
 * Checks how stored session settings are filled with defaults, and how a posted change reaches
 * both the settings file and the running session. The posting test keeps one GameSessionState
 * throughout, so a step starts from the switch, the session and the game pids that the step before
 * it left. Starting is checked right after the call, while stopping is waited for with eventually.
 */
#include "gamemode/session_settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/own_process.h"
#include "core/state_files.h"
#include "eventually.h"
#include "gamemode/session_views.h"
#include "test_folder.h"

namespace vq::gamemode {
namespace {

using test::eventually;

TEST(SessionSettings, DefaultsFillWhatIsMissingOrWrong) {
  // "yes" is no boolean, so "on" falls back to true. The list loses the empty string, the number
  // and the second "a.exe", while "B.exe" keeps its capital.
  const auto stored =
      base::Json{{"on", "yes"}, {"trim", false}, {"keep", {"a.exe", "", 3, "a.exe", "B.exe"}}};
  EXPECT_EQ(normalize_session_settings(&stored),
            (base::Json{{"on", true}, {"trim", false}, {"keep", {"a.exe", "B.exe"}}}));
  EXPECT_EQ(normalize_session_settings(nullptr),
            (base::Json{{"on", true}, {"trim", true}, {"keep", base::Json::array()}}));
  // keep_set lowers the case, so "B.exe" comes out as "b.exe".
  EXPECT_EQ(keep_set(normalize_session_settings(&stored)), (std::set<std::string>{"a.exe", "b.exe"}));
}

TEST(SessionSettings, ThePostSavesKnownKeysAndTheSwitchStopsARunningSession) {
  const auto folder = test::fresh_test_folder("vq-gsettings-" + std::to_string(core::current_process_id()));
  auto view = std::make_shared<common::LiveView>(folder / "ajustes.json");
  GameSessionState state(view, {}, folder / "apps_frenadas.json");

  // A body without a known key is refused.
  EXPECT_EQ(api_gsession(state, base::Json{{"other", 1}}, false)["ok"], false);
  const auto reply = api_gsession(state, base::Json{{"trim", false}, {"keep", {"obs64.exe"}}}, false);
  EXPECT_EQ(reply["ok"], true);
  EXPECT_EQ(reply["cfg"]["trim"], false);
  const auto file = core::read_json_file(folder / "ajustes.json");
  ASSERT_TRUE(file);
  EXPECT_EQ((*file)["gsession"]["keep"], (base::Json{"obs64.exe"}));

  api_gsession(state, base::Json{{"on", true}}, true);
  EXPECT_TRUE(state.active);
  api_gsession(state, base::Json{{"on", false}}, true);
  EXPECT_TRUE(eventually([&] { return !state.active; }));

  // The engine has started the session for a game, but the snapshot the route reads does not show
  // the game yet: the switch is followed all the same, off and on again.
  (*view->preferences.lock())["gsession"]["on"] = true;
  // The pid put in by hand plays the part of the engine having found a game.
  state.control.lock()->game_pids.insert(4242);
  gsession_start(state);
  ASSERT_TRUE(state.active);
  api_gsession(state, base::Json{{"on", false}}, false);
  EXPECT_TRUE(eventually([&] { return !state.active; }));
  api_gsession(state, base::Json{{"on", true}}, false);
  EXPECT_TRUE(state.active);

  // With no game at all, switching on starts nothing.
  api_gsession(state, base::Json{{"on", false}}, false);
  EXPECT_TRUE(eventually([&] { return !state.active; }));
  // With 4242 still listed, switching on would start the session again, as it did above.
  state.control.lock()->game_pids.clear();
  api_gsession(state, base::Json{{"on", true}}, false);
  EXPECT_FALSE(state.active);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

}  // namespace
}  // namespace vq::gamemode
