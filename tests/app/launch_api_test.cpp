/*
 * Tests which launcher the API picks and what it reports when that launcher fails. Each case feeds
 * settings and detected installs through a fake set of callbacks, which records every attempt as a
 * line of text instead of starting anything. The recorded lines show both the choice and the
 * number of attempts.
 */
#include "app/launch_api.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json.h"

namespace vq::app {
namespace {

using base::Json;

struct FakeLaunch {
  // The callbacks capture `this`, so the fake must outlive the `LaunchIo` it returns. They read
  // the fields when called, so later changes to a field are seen.
  LaunchIo io() {
    LaunchIo io;
    io.config = [this] { return config; };
    io.analysis_info = [this] { return info; };
    io.open_url = [this](const std::string& url) {
      actions.push_back("open " + url);
      return shell_accepts;
    };
    io.spawn_hidden = [this](const std::string& program, const std::optional<std::string>& argument) {
      // A missing argument is recorded as empty text, which leaves a trailing space in the line.
      actions.push_back("start " + program + " " + argument.value_or(""));
      return program_starts;
    };
    io.run_command_line = [this](const std::string& command) {
      actions.push_back("cmd " + command);
      return program_starts;
    };
    io.file_exists = [this](const std::string& path) { return path == existing; };
    return io;
  }
  Json config = Json::object();
  Json info = Json::object();
  bool shell_accepts = true;
  bool program_starts = true;
  std::string existing;
  std::vector<std::string> actions;
};

TEST(LaunchApi, TheLauncherFollowsTheSettingsAndTheInstallsFound) {
  struct Case {
    Json config;
    Json installs;
    const char* action;
  };
  const Json steam_game{{"cod", Json::array({Json{{"steam", true}}})}};
  // With no platform set, Steam is chosen only when it is found without Battle.net; a set platform
  // overrides the installs. The app id must be a positive integer: the text "5" and -3 fall back
  // to 1938090, while 42 is used. An empty Battle.net code is kept as given, but an empty custom
  // command falls back to Battle.net.
  const Case cases[] = {
      {Json::object(), nullptr, "open battlenet://Auks"},
      {Json::object(), steam_game, "open steam://rungameid/1938090"},
      {Json::object(), Json{{"bnet", true}, {"steam", true}}, "open battlenet://Auks"},
      {Json::object(), Json{{"steam", "C:\\Steam"}}, "open steam://rungameid/1938090"},
      {Json{{"platform", "steam"}, {"steam_appid", "5"}}, nullptr, "open steam://rungameid/1938090"},
      {Json{{"platform", "steam"}, {"steam_appid", 1938090.0}}, nullptr, "open steam://rungameid/1938090"},
      {Json{{"platform", "steam"}, {"steam_appid", -3}}, nullptr, "open steam://rungameid/1938090"},
      {Json{{"platform", "steam"}, {"steam_appid", 42}}, nullptr, "open steam://rungameid/42"},
      {Json{{"platform", "bnet"}, {"battlenet_code", ""}}, steam_game, "open battlenet://"},
      {Json{{"platform", "custom"}, {"custom_command", ""}}, nullptr, "open battlenet://Auks"},
      {Json{{"platform", "custom"}, {"custom_command", "C:\\Juego\\vq.exe -x"}}, nullptr,
       "cmd C:\\Juego\\vq.exe -x"},
      {Json{{"battlenet_exe", "C:\\BN\\Battle.net.exe"}}, nullptr,
       "start C:\\BN\\Battle.net.exe --exec=launch Auks"},
      {Json{{"battlenet_exe", "C:\\missing.exe"}}, nullptr, "open battlenet://Auks"},
  };
  for (const Case& c : cases) {
    FakeLaunch pc;
    pc.config = c.config;
    pc.existing = "C:\\BN\\Battle.net.exe";
    // A null here means no installs are known, and `info` stays an empty object.
    if (!c.installs.is_null()) pc.info = Json{{"installs", c.installs}};
    const Json reply = api_launch(pc.io());
    EXPECT_EQ(reply["ok"], true) << base::json_compact(c.config);
    // Exactly one attempt is allowed, and the assertion also guards the index below.
    ASSERT_EQ(pc.actions.size(), 1U) << base::json_compact(c.config);
    EXPECT_EQ(pc.actions[0], c.action) << base::json_compact(c.config);
  }
}

TEST(LaunchApi, ALauncherThatDoesNotStartIsAFailure) {
  FakeLaunch custom;
  custom.config = Json{{"platform", "custom"}, {"custom_command", "juego.bat"}};
  custom.program_starts = false;
  EXPECT_EQ(api_launch(custom.io())["ok"], false);

  FakeLaunch battlenet;
  battlenet.config = Json{{"battlenet_exe", "C:\\BN\\Battle.net.exe"}};
  battlenet.existing = "C:\\BN\\Battle.net.exe";
  battlenet.program_starts = false;
  EXPECT_EQ(api_launch(battlenet.io()),
            Json({{"ok", false}, {"msg", "No se pudo lanzar: Battle.net no respondió."}}));
  EXPECT_EQ(battlenet.actions.size(), 1U);

  FakeLaunch steam;
  steam.config = Json{{"platform", "steam"}};
  steam.shell_accepts = false;
  EXPECT_EQ(api_launch(steam.io()), Json({{"ok", false}, {"msg", "No se pudo lanzar: Steam no respondió."}}));
}

}  // namespace
}  // namespace vq::app
