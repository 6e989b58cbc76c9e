#include "controller/monitor_panel.h"

#include <gtest/gtest.h>

#include "controller/input_latency.h"
#include "hardware/panel_estimate.h"
#include "test_json.h"

namespace vq::controller {
namespace {

using base::Json;

// An estimator that shows what it was given.
Json echo_estimate(const Json& name, const Json& rate, const std::optional<std::string>& choice) {
  // The fixed 7.5 ms and "eco" make it visible in a result whether the estimator's answer was
  // used. A missing choice becomes a JSON null.
  return Json{
      {"name", name}, {"hz", rate}, {"type", choice ? Json(*choice) : Json()}, {"ms", 7.5}, {"txt", "eco"}};
}

TEST(MonitorList, CopiesTheFourKeysAndFallsBackToMaxHz) {
  const Json profile = json_of(R"j({"monitors":[
      {"name":"AW2723DF","device":"\\\\.\\DISPLAY1","hz":0,"max_hz":280,"primary":true,"other":1},
      {"name":"TV","device":"\\\\.\\DISPLAY2","hz":60,"max_hz":120,"primary":false},
      7]})j");
  // The first monitor has hz 0, which counts as no rate, so max_hz 280 takes its place; the second
  // keeps 60 although its maximum is 120. The entry 7 is no object, yet it still yields a row of
  // nulls, so the list keeps its length and positions.
  const Json list = read_monitor_list(profile);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0], json_of(R"j({"name":"AW2723DF","device":"\\\\.\\DISPLAY1","hz":280,"primary":true})j"));
  EXPECT_EQ(list[1]["hz"], 60);
  EXPECT_EQ(list[2], json_of(R"({"name":null,"device":null,"hz":null,"primary":null})"));
  EXPECT_TRUE(read_monitor_list(Json::object()).empty());

  const Json displays = json_of(R"j([{"name":"\\\\.\\DISPLAY1","adapter":"NVIDIA GeForce RTX 4070",
                                      "primary":true,"width":2560,"height":1440,"hz":165,"max_hz":165}])j");
  // Here the source's "name" holds the device path, so it moves to "device" and the adapter's text
  // becomes the name.
  EXPECT_EQ(
      display_monitor_list(displays)[0],
      json_of(R"j({"name":"NVIDIA GeForce RTX 4070","device":"\\\\.\\DISPLAY1","hz":165,"primary":true})j"));
}

TEST(ChooseMonitor, TheNamedDeviceElseThePrimaryElseTheFirst) {
  const Json monitors = json_of(R"j([{"name":"A","device":"D1","primary":false},
                                     {"name":"B","device":"D2","primary":true},
                                     {"name":"C","device":"D3","primary":false}])j");
  EXPECT_EQ(choose_monitor(monitors, "D3")["name"], "C");
  // D9 matches no device, so the primary monitor B is taken, just as when no device is named.
  EXPECT_EQ(choose_monitor(monitors, "D9")["name"], "B");
  EXPECT_EQ(choose_monitor(monitors, std::nullopt)["name"], "B");
  // A primary of 0 is not true and C has no such key, so no monitor is primary and the first one
  // wins.
  EXPECT_EQ(choose_monitor(json_of(R"j([{"name":"A","primary":0},{"name":"C"}])j"), "")["name"], "A");
  EXPECT_EQ(choose_monitor(Json::array(), "D1"), Json::object());
}

TEST(PanelCacheKey, RoundsTheRateHalvesAwayFromZero) {
  EXPECT_EQ(panel_cache_key("D1", 143.6, true), "D1|144|true");
  EXPECT_EQ(panel_cache_key("D1", 144.4, true), "D1|144|true");
  // 144.5 tells the rounding rules apart: away from zero gives 145, while rounding halves to even
  // would give 144.
  EXPECT_EQ(panel_cache_key("D1", 144.5, false), "D1|145|false");
  // A missing device leaves its part empty and a missing rate counts as 0, but both separators
  // stay.
  EXPECT_EQ(panel_cache_key(std::nullopt, std::nullopt, false), "|0|false");
}

TEST(MonitorPanelInfo, AWholeRateGoesAsAnInteger) {
  const Json whole = monitor_panel_info(echo_estimate, "AW2723DF", 144.0, "oled");
  // The rate went in as the double 144.0, so the type is checked apart from the value. 59.94 below
  // has a fraction and must stay as it is.
  EXPECT_TRUE(whole["hz"].is_number_integer());
  EXPECT_EQ(whole["hz"], 144);
  EXPECT_EQ(whole["type"], "oled");
  const Json fraction = monitor_panel_info(echo_estimate, std::nullopt, 59.94, std::nullopt);
  EXPECT_EQ(fraction["hz"], 59.94);
  EXPECT_TRUE(fraction["name"].is_null());
}

TEST(InputLatencyChain, AddsTheThreeParts) {
  // Without the PC part there is no chain at all, whereas a PC latency of 0 further down still
  // gives one.
  EXPECT_FALSE(input_latency_chain(std::nullopt, Json::object(), 144, Json::object(), echo_estimate));

  // With no pad stored, 250 Hz is assumed. The device part is half the interval between reports:
  // 1000 / 250 / 2 = 2.0 ms, and 2.0 + 10 + 5 = 17.0. The panel brings its own ms, so the
  // estimator's 7.5 and "eco" do not appear, and its missing txt becomes an empty string.
  const Json assumed = *input_latency_chain(10, Json::object(), 144, Json{{"ms", 5}}, echo_estimate);
  EXPECT_EQ(assumed, json_of(R"j({"value":17.0,"device":2.0,"pc":10.0,"display":5.0,
      "device_txt":"supuesto 250 Hz (mide tu control en Inicio)","display_txt":"","device_measured":false})j"));

  const Json measured_pad =
      json_of(R"j({"devices":[{"name":"Pad One","hz":1000,"measured_hz":1000,"conn":"usb"}]})j");
  // At 1000 Hz half an interval is 0.5 ms. A measured_hz sets device_measured and the word
  // "medido".
  const Json measured = *input_latency_chain(8, measured_pad, 144, Json{{"ms", 4.2}}, echo_estimate);
  EXPECT_EQ(measured["device"], 0.5);
  EXPECT_EQ(measured["device_txt"], "Pad One a 1000 Hz (medido)");
  EXPECT_EQ(measured["display"], 4.2);
  EXPECT_EQ(measured["display_txt"], "");
  EXPECT_EQ(measured["device_measured"], true);

  // A null measured_hz leaves the declared 250 Hz in use, marked "declarado", and the "bt"
  // connection appends the radio note.
  const Json bluetooth =
      json_of(R"j({"devices":[{"name":"DualSense","hz":250,"measured_hz":null,"conn":"bt"}]})j");
  EXPECT_EQ((*input_latency_chain(0, bluetooth, 60, Json::object(), echo_estimate))["device_txt"],
            "DualSense a 250 Hz (declarado) · Bluetooth: la radio suma más");
}

TEST(InputLatencyChain, WithoutAPanelAnUnnamedMonitorIsEstimated) {
  Json given_rate;
  // The spy stores the last rate it was given in given_rate, captured by reference, so the checks
  // after each call can read it.
  const PanelEstimator spy = [&](const Json& name, const Json& rate,
                                 const std::optional<std::string>& choice) {
    given_rate = rate;
    EXPECT_TRUE(name.is_null());
    EXPECT_FALSE(choice);
    return Json{{"ms", 9.0}, {"txt", "IPS supuesto"}};
  };
  // Null, an empty object and a null ms all count as having no panel figure, so each sends the
  // chain to the estimator.
  for (const Json& panel : {Json(), Json::object(), Json{{"ms", nullptr}}}) {
    const Json chain = *input_latency_chain(1, Json::object(), 144, panel, spy);
    EXPECT_EQ(given_rate, 144);
    EXPECT_EQ(chain["display"], 9.0);
    EXPECT_EQ(chain["display_txt"], "IPS supuesto");
  }
  (void)input_latency_chain(1, Json::object(), 0, Json(), spy);
  // A monitor rate of 0, like a missing one, reaches the estimator as 60.
  EXPECT_EQ(given_rate, 60);
  (void)input_latency_chain(1, Json::object(), std::nullopt, Json(), spy);
  EXPECT_EQ(given_rate, 60);
  // A pad rate that is no number leaves the sum without a value.
  const Json odd_pad = json_of(R"j({"devices":[{"name":"X","hz":"fast"}]})j");
  const Json chain = *input_latency_chain(1, odd_pad, 60, Json{{"ms", 1}}, spy);
  EXPECT_TRUE(chain["value"].is_null());
  EXPECT_TRUE(chain["device"].is_null());
  // The PC part keeps its number, so one unusable part empties the sum without emptying the
  // others.
  EXPECT_EQ(chain["pc"], 1.0);
}

}  // namespace
}  // namespace vq::controller

namespace vq::controller {
namespace {

// With the real estimate, an unnamed monitor at the given rate.
TEST(InputLatencyChain, TheUnnamedMonitorOfTheRealEstimate) {
  const base::Json chain =
      *input_latency_chain(10, base::Json::object(), 144, base::Json(), hardware::estimate_panel);
  const base::Json panel = hardware::estimate_panel(base::Json(), 144, std::nullopt);
  EXPECT_EQ(chain["display"], panel["ms"]);
  EXPECT_EQ(chain["display_txt"], panel["txt"]);
  // 12.0 is the assumed pad's 2.0 ms plus the 10 ms of the PC; the panel's own figure makes up the
  // rest.
  EXPECT_EQ(chain["value"], 12.0 + panel["ms"].get<double>());
}

}  // namespace
}  // namespace vq::controller
