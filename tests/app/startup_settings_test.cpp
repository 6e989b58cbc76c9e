#include <gtest/gtest.h>

#include "app/start_settings.h"
#include "common/live_view.h"

namespace vq::app {
namespace {

using base::Json;

TEST(StartupSettings, MissingFileGivesTheDefaultsInOrder) {
  const Json prefs =
      start_preferences(Json{{"alert_beep", false}, {"record_hotkey_seconds", 30}}, std::nullopt);
  EXPECT_EQ(prefs.dump(), R"({"alert_beep":false,"rec_duration":30,"rec_delay":0})");
  EXPECT_EQ(start_preferences(Json{{"record_hotkey_seconds", 12}}, std::nullopt)["rec_duration"], 12);
}

TEST(StartupSettings, ConfigurationWinsUnlessTheUserChose) {
  const Json config = {{"alert_beep", false}};
  EXPECT_EQ(start_preferences(config, Json{{"alert_beep", true}})["alert_beep"], false);
  EXPECT_EQ(start_preferences(config, Json{{"alert_beep", true}, {"alert_beep_user", true}})["alert_beep"],
            true);
  EXPECT_EQ(start_preferences(config, Json{{"alert_beep", true}, {"alert_beep_user", 1}})["alert_beep"],
            false);
  EXPECT_EQ(start_preferences(Json{{"alert_beep", "yes"}}, std::nullopt)["alert_beep"], false);
}

TEST(StartupSettings, PromoIsDroppedAndOtherKeysKeepTheirPlace) {
  const Json prefs =
      start_preferences(Json::object(), Json{{"tab", "home"}, {"promo", 1}, {"alert_beep", true}});
  EXPECT_EQ(prefs.dump(), R"({"alert_beep":false,"tab":"home","rec_duration":30,"rec_delay":0})");
}

TEST(StartupSettings, OnlyAnAbsentDurationIsFilled) {
  EXPECT_EQ(start_preferences(Json::object(), Json{{"rec_duration", 0}})["rec_duration"], 0);
  EXPECT_EQ(start_preferences(Json{{"record_hotkey_seconds", 12.5}}, std::nullopt)["rec_duration"], 30);
  EXPECT_EQ(start_preferences(Json::object(), Json::array())["rec_delay"], 0);
}

TEST(StartupSettings, AffinityRecordsThatDoNotQualifyAreSkipped) {
  const Json list = Json::parse(R"([
    {"pid": 10, "name": "obs64.exe", "create": 133, "orig": 255},
    {"pid": 11, "name": "a.exe", "create": 1.5, "orig": 255},
    {"pid": 12, "name": "b.exe", "create": 5},
    {"pid": -1, "name": "c.exe", "create": 5, "orig": 1},
    {"pid": 13, "name": "d.exe", "create": -7, "orig": 3},
    "x"
  ])");
  const auto records = load_affinity_records(list);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].pid, 10u);
  EXPECT_EQ(records[0].name, "obs64.exe");
  EXPECT_EQ(records[0].create, 133);
  EXPECT_EQ(records[0].orig, 255u);
  EXPECT_EQ(records[1].create, -7);
  EXPECT_TRUE(load_affinity_records(Json::object()).empty());
}

TEST(StartupSettings, LiveViewHoldsThePreferencesAndAnEmptySnapshot) {
  const auto view = make_live_view("data/ajustes.json", Json{{"alert_beep", true}}, Json{{"theme", "dark"}});
  EXPECT_EQ(view->preference_file, std::filesystem::path("data/ajustes.json"));
  EXPECT_EQ(view->preferences.snapshot().dump(),
            R"({"alert_beep":true,"theme":"dark","rec_duration":30,"rec_delay":0})");
  EXPECT_EQ(view->snapshot.snapshot(), Json::object());
  EXPECT_EQ(view->last_poll.snapshot().time, 0);
}

}  // namespace
}  // namespace vq::app
