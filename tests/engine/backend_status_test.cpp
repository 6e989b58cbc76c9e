/*
 * Checks the parts of a snapshot that describe the program itself: play features, recorder, recent
 * events and the fixed keys around them. The first tests fill a PlayFeatures by hand or from a
 * SlimState and read what play_status makes of it, with and without a game running. The later ones
 * cover the event list, then set_backend_status, which writes all the parts into one snapshot, and
 * last rec_status. Key order is checked as well as values.
 */
#include "engine/backend_status.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/json.h"
#include "engine/game_mode_step.h"
#include "tweaks/slim_state.h"

namespace vq::engine {
namespace {

using base::Json;

// The state has three values: off when the feature is off, standby when it is on without a game,
// and active when it is on with one.
TEST(BackendStatus, FeaturesThatAreOnFollowTheGameAndOffOnesStayOff) {
  PlayFeatures features;
  features.services_paused_on = true;
  features.services_paused = 4;
  features.pause_mode = "aggressive";
  features.gsession_settings = Json{{"on", true}};
  features.gsession_status = Json{{"n", 3}};
  features.timer_on = true;
  features.timer_active = true;

  const Json idle = play_status(features, false);
  EXPECT_EQ(idle["svc"]["state"], "standby");
  EXPECT_EQ(idle["apps"]["state"], "standby");
  EXPECT_EQ(idle["close"]["state"], "off");
  EXPECT_EQ(idle["notif"]["state"], "off");

  const Json playing = play_status(features, true);
  EXPECT_EQ(playing["svc"], (Json{{"on", true}, {"state", "active"}, {"n", 4}, {"mode", "aggressive"}}));
  // Closing is off here but still reports the pause mode, because both features share that one
  // setting.
  EXPECT_EQ(playing["close"]["mode"], "aggressive");
  EXPECT_EQ(playing["apps"], (Json{{"on", true}, {"state", "active"}, {"n", 3}}));
  EXPECT_EQ(playing["timer"], (Json{{"on", true}, {"state", "active"}, {"active", true}}));
  EXPECT_EQ(playing["standby"]["state"], "off");

  // Walks the object to catch a change in key order, which lookups by name would not notice.
  std::vector<std::string> keys;
  for (const auto& [key, value] : playing.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"svc", "close", "apps", "notif", "timer", "standby"}));
}

// The settings and status are free-form JSON, so odd values must be tolerated. The text "yes" is
// not a boolean and counts as off, and a count of -2 becomes 0. Features left at their defaults
// give the same result.
TEST(BackendStatus, GameSessionValuesOfAnotherKindCountAsOffAndNone) {
  PlayFeatures features;
  features.gsession_settings = Json{{"on", "yes"}};
  features.gsession_status = Json{{"n", -2}};
  EXPECT_EQ(play_status(features, true)["apps"], (Json{{"on", false}, {"state", "off"}, {"n", 0}}));
  EXPECT_EQ(play_status(PlayFeatures{}, true)["apps"], (Json{{"on", false}, {"state", "off"}, {"n", 0}}));
}

// Pausing services and closing apps are Windows ligero's settings, and `play` tells them as they stand.
TEST(BackendStatus, ServicesAndClosingFollowWindowsLigerosPauseSettings) {
  // The path only serves to construct the state; each test document is assigned in memory. The
  // temporary returned by lock() lives until the end of its assignment, so it is gone before
  // slim_play_features reads the state.
  tweaks::SlimState slim(std::filesystem::temp_directory_path() / "vq-engine-no-slim.json");
  *slim.doc.lock() = Json{{"pause_on", true},
                          {"pause_mode", "aggressive"},
                          {"close_on", false},
                          {"paused_now", Json::array({"SysMain", "WSearch"})}};
  PlayFeatures features;
  slim_play_features(slim, features);
  const Json play = play_status(features, true);
  // The count of 2 is the number of names in paused_now, not a stored figure.
  EXPECT_EQ(play["svc"], (Json{{"on", true}, {"state", "active"}, {"n", 2}, {"mode", "aggressive"}}));
  EXPECT_EQ(play["close"], (Json{{"on", false}, {"state", "off"}, {"mode", "aggressive"}}));

  *slim.doc.lock() = tweaks::default_slim_document();  // nothing chosen yet: both on, standard
  // Reuses the features already filled above, so this also shows that old values are overwritten:
  // the count goes from 2 to 0 and the mode from aggressive to standard.
  slim_play_features(slim, features);
  EXPECT_EQ(play_status(features, false)["svc"],
            (Json{{"on", true}, {"state", "standby"}, {"n", 0}, {"mode", "standard"}}));
  EXPECT_EQ(play_status(features, false)["close"]["on"], true);
}

TEST(BackendStatus, EventsAreTheNewestEightNewestFirstWithTheirAge) {
  Json log = Json::array();
  // Times run from 100 to 119. Seen at 130, the newest is 11 seconds old, and the eight newest are
  // texts 19 down to 12.
  for (int i = 0; i < 20; ++i) log.push_back(Json{{"t", 100.0 + i}, {"text", std::to_string(i)}});
  const Json events = recent_events(log, 130.0);
  ASSERT_EQ(events.size(), 8u);
  EXPECT_EQ(events[0]["text"], "19");
  EXPECT_DOUBLE_EQ(events[0]["ago"].get<double>(), 11.0);
  EXPECT_EQ(events[7]["text"], "12");

  // An event without a usable time is still listed, with a null age. A null time stays in the
  // output, while a missing one is not added.
  const Json untimed =
      recent_events(Json::array({Json{{"text", "x"}}, Json{{"t", nullptr}, {"text", "y"}}}), 130.0);
  EXPECT_EQ(base::json_compact(untimed), R"([{"t":null,"text":"y","ago":null},{"text":"x","ago":null}])");
  EXPECT_EQ(recent_events(Json::array(), 1.0), Json::array());
}

TEST(BackendStatus, TheKeysGoLastInOrderAndMissingPartsGiveTheirFixedValues) {
  Json snapshot = Json::object();
  snapshot["fps"] = Json::object();
  // Present beforehand to show that an existing key keeps its place while its value is replaced by
  // the 1000.5 given in now.
  snapshot["time"] = 1.0;  // written again in place

  BackendStatusInputs inputs;
  inputs.hotkey_ok = false;
  inputs.preferences = Json{{"rec_duration", 30}};
  inputs.admin = true;
  inputs.now = 1000.5;
  // Takes the inputs by move, so they must not be read after this call.
  set_backend_status(snapshot, std::move(inputs));

  std::vector<std::string> keys;
  for (const auto& [key, value] : snapshot.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"fps", "time", "play", "rec", "prefs", "events", "admin",
                                            "engine", "overlay"}));
  // No recorder status was supplied, so a stand-by object saying "not recording" is used, and the
  // hotkey fields are added to it as usual.
  EXPECT_EQ(snapshot["rec"], (Json{{"recording", false}, {"hotkey", ""}, {"hotkey_ok", false}}));
  EXPECT_EQ(snapshot["events"], Json::array());
  EXPECT_EQ(snapshot["time"], 1000.5);
  EXPECT_EQ(snapshot["overlay"], (Json{{"on", false}, {"hotkey", ""}, {"err", nullptr}}));
  EXPECT_EQ(snapshot["prefs"]["rec_duration"], 30);
}

TEST(BackendStatus, TheRecorderStatusGetsTheHotkeyAtItsEnd) {
  const Json rec = rec_status(Json{{"recording", false}, {"last", nullptr}}, "Ctrl+0", true);
  // Compared as compact text so that the position of the two hotkey keys counts too.
  EXPECT_EQ(base::json_compact(rec), R"({"recording":false,"last":null,"hotkey":"Ctrl+0","hotkey_ok":true})");
}

}  // namespace
}  // namespace vq::engine
