/*
 * Checks which monitor, refresh rate and panel type are handed to the panel estimate, and how a
 * type chosen by the user is stored. The estimate is replaced by a function that echoes its
 * inputs, so the reply shows what was selected. The monitor is sought in the machine profile, then
 * in the saved profile and last among the live displays. The fixture also supplies the clock and
 * the display list, which lets the tests move time and change the hardware between calls.
 */
#include "controller/panel_choice.h"

#include "state_fixture.h"

namespace vq::controller {
namespace {

using base::Json;

class PanelChoice : public StateTest {
 protected:
  // Each call gives a new state with no remembered estimate, while the clock, the displays and the
  // counter stay in the fixture and are shared by all states made in one test.
  std::shared_ptr<ControllerTestState> panel_state() {
    ControllerOperations ops;
    ops.estimate_panel = [this](const Json& name, const Json& rate,
                                const std::optional<std::string>& choice) {
      ++estimates_;
      return Json{{"name", name},
                  {"hz", rate},
                  {"type", choice.value_or("ips")},
                  {"type_label", choice.value_or("IPS")},
                  {"ms", 6.25},
                  {"txt", "estimado"}};
    };
    ops.list_displays = [this] { return displays_; };
    ops.now = [this] { return now_; };
    return make_state(std::move(ops));
  }

  // The lock lasts for this one statement, so the profile is free again when the code under test
  // needs it.
  void set_profile(const std::string& text) { *view_->machine_profile.lock() = json_of(text); }

  int estimates_ = 0;
  double now_ = 1000;
  Json displays_ = Json::array();
};

// The primary monitor comes second, so taking simply the first would be noticed. In this raw
// string the backslashes are JSON escapes, and they decode to the same device name as the ordinary
// literals in the tests.
const char* kProfile = R"j({"monitors":[
    {"name":"Side","device":"\\\\.\\DISPLAY2","hz":60,"max_hz":75,"primary":false},
    {"name":"AW2723DF","device":"\\\\.\\DISPLAY1","hz":0,"max_hz":280,"primary":true}]})j";

TEST_F(PanelChoice, TheGameMonitorOfTheProfileWithTheUsersChoice) {
  set_profile(kProfile);
  *view_->preferences.lock() = json_of(R"({"panel_types":{"Side":"va"}})");
  auto state = panel_state();
  // The monitor's own 60 Hz wins over both the 144 passed in and its maximum of 75.
  const Json side = display_panel(*state, 144, "\\\\.\\DISPLAY2");
  EXPECT_EQ(side["name"], "Side");
  EXPECT_EQ(side["hz"], 60);
  EXPECT_EQ(side["type"], "va");
  // A device not listed: the primary monitor, at its highest rate since its own reads 0.
  const Json primary = display_panel(*state, 144, "\\\\.\\DISPLAY9");
  EXPECT_EQ(primary["name"], "AW2723DF");
  EXPECT_EQ(primary["hz"], 280);
  EXPECT_EQ(primary["type"], "ips");
}

// The rate is rounded for the key: 143.6 and 144.4 both count as 144, while 144.5 becomes 145. An
// estimate aged 29 s is still used and one aged 30 s is not, and being used does not extend its
// life.
TEST_F(PanelChoice, TheEstimateIsKeptThirtySecondsForTheSameKey) {
  set_profile(kProfile);
  auto state = panel_state();
  (void)display_panel(*state, 143.6, "\\\\.\\DISPLAY1");
  *view_->preferences.lock() = json_of(R"({"panel_types":{"AW2723DF":"oled"}})");
  now_ += 29;
  EXPECT_EQ(display_panel(*state, 144.4, "\\\\.\\DISPLAY1")["type"], "ips");
  EXPECT_EQ(estimates_, 1);
  now_ += 1;
  EXPECT_EQ(display_panel(*state, 144.4, "\\\\.\\DISPLAY1")["type"], "oled");
  EXPECT_EQ(estimates_, 2);
  (void)display_panel(*state, 144.5, "\\\\.\\DISPLAY1");  // another key
  EXPECT_EQ(estimates_, 3);
}

TEST_F(PanelChoice, FallsBackToTheSavedProfileThenTheLiveDisplays) {
  write_file("equipo_guardado.json",
             R"j({"monitors":[{"name":"Saved","device":"D","hz":165,"primary":true}]})j");
  auto state = panel_state();
  EXPECT_EQ(display_panel(*state, std::nullopt, std::nullopt)["name"], "Saved");

  // The source of the first answer is removed and a new state is made, so neither the file nor a
  // remembered estimate can hide the next fallback.
  std::filesystem::remove(data_ / "equipo_guardado.json");
  displays_ = json_of(R"j([{"name":"\\\\.\\DISPLAY1","adapter":"Intel(R) UHD Graphics","primary":true,
                            "width":1920,"height":1080,"hz":0,"max_hz":60}])j");
  state = panel_state();
  const Json live = display_panel(*state, 144, std::nullopt);
  // A live display is named after its adapter, not its device name.
  EXPECT_EQ(live["name"], "Intel(R) UHD Graphics");
  EXPECT_EQ(live["hz"], 144);  // the display's rate reads 0: the given one is used

  displays_ = Json::array();
  state = panel_state();
  const Json nothing = display_panel(*state, std::nullopt, std::nullopt);
  EXPECT_TRUE(nothing["name"].is_null());
  // With no display and no given rate, 60 Hz is assumed.
  EXPECT_EQ(nothing["hz"], 60);
}

TEST_F(PanelChoice, SettingATypeStoresItAndAnyOtherTypeClearsIt) {
  set_profile(kProfile);
  *view_->preferences.lock() = json_of(R"({"alert_beep":true,"panel_types":{"Side":"va"}})");
  auto state = panel_state();
  (void)display_panel(*state, 144, std::nullopt);

  // The reply estimates the monitor named in the request at the rate given there, with the new
  // choice already applied.
  const Json reply = set_panel_type(json_of(R"({"name":"AW2723DF","type":"oled","hz":280})"), *state);
  EXPECT_EQ(reply["ok"], true);
  EXPECT_EQ(reply["panel"]["type"], "oled");
  EXPECT_EQ(reply["panel"]["hz"], 280);
  // 6.25 is shown with one decimal and lies exactly halfway, so it rounds to the even digit, 6.2.
  EXPECT_EQ(reply["msg"], "AW2723DF: oled · ~6.2 ms del monitor.");
  EXPECT_EQ(view_->preferences.lock()->at("panel_types"), json_of(R"({"Side":"va","AW2723DF":"oled"})"));
  EXPECT_EQ(json_of(read_file("ajustes.json"))["panel_types"]["AW2723DF"], "oled");
  // The cache was emptied: the next estimate sees the choice.
  EXPECT_EQ(display_panel(*state, 144, std::nullopt)["type"], "oled");

  (void)set_panel_type(json_of(R"({"name":"Side","type":"plasma"})"), *state);
  // An unknown type such as plasma is not stored. It removes the choice for that monitor alone.
  EXPECT_EQ(view_->preferences.lock()->at("panel_types"), json_of(R"({"AW2723DF":"oled"})"));

  // Without a name the panel gets an empty one and the message says Monitor instead, and without a
  // rate 60 is used.
  const Json unnamed = set_panel_type(json_of(R"({"type":"tn"})"), *state);
  EXPECT_EQ(unnamed["panel"]["name"], "");
  EXPECT_EQ(unnamed["panel"]["hz"], 60);
  EXPECT_EQ(unnamed["msg"], "Monitor: tn · ~6.2 ms del monitor.");
  // Saving a panel type must keep the unrelated preferences in the file.
  EXPECT_EQ(json_of(read_file("ajustes.json"))["alert_beep"], true);
}

// A choice that could not be saved would be gone at the next start: the reply says so.
TEST_F(PanelChoice, AChoiceThatCouldNotBeSavedIsNotToldAsMade) {
  // A folder with something in it takes the place of the settings file, so the save cannot replace
  // it and fails.
  std::filesystem::create_directories(data_ / "ajustes.json" / "held");
  auto state = panel_state();
  const Json reply = set_panel_type(json_of(R"({"name":"AW2723DF","type":"oled","hz":280})"), *state);
  EXPECT_EQ(reply["ok"], false);
  EXPECT_EQ(reply["msg"], "No se pudieron guardar los ajustes.");
  // The estimate still follows the choice, and only ok and the message tell of the failed save.
  EXPECT_EQ(reply["panel"]["type"], "oled");
}

}  // namespace
}  // namespace vq::controller
