// Against the XInput stand-in with one wired Microsoft pad reporting at 500 Hz.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "base/json.h"
#include "common/live_view.h"
#include "controller/pad_enumeration.h"
#include "controller/pad_poll_test.h"
#include "controller/pad_results.h"

namespace vq::controller {
namespace {

using base::Json;

// The ids are compared in decimal but appear as hex in the key: 1118 is 045e and 2834 is 0b12.
// Comparing the whole object also catches an added or missing field.
TEST(XInputPad, IsFoundWithTheIdsItsExtendedCapabilitiesGive) {
  const Json pads = list_pads();
  ASSERT_EQ(pads.size(), 1u) << base::json_compact(pads);
  EXPECT_EQ(pads[0], base::parse_json(R"j({"name":"Control Microsoft (XInput 1)","brand":"Microsoft",
      "vid":1118,"pid":2834,"method":"XInput","slot":1,"conn":"usb","key":"XInput:1:045e:0b12"})j")
                         .value());
}

TEST(XInputPad, ThePollingTestMeasuresTheRateItReportsAt) {
  const auto begin = std::chrono::steady_clock::now();
  const Json result = pad_poll_test(std::nullopt);
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  // Only a lower limit is set, since a busy machine may take longer but a complete run cannot be
  // shorter.
  EXPECT_GE(secs, 5.6);
  ASSERT_EQ(result["devices"].size(), 1u) << base::json_compact(result);
  const Json& entry = result["devices"][0];
  EXPECT_EQ(entry["measured_hz"], 500) << base::json_compact(entry);
  EXPECT_EQ(entry["hz"], 500);
  EXPECT_EQ(entry["status"], "green");
  // Half of the 2 ms period at 500 Hz.
  EXPECT_EQ(entry["wait_ms"], 1.0);
  EXPECT_EQ(entry["note"], "Muestreo muy bueno.");
  // A loaded machine delays the reader now and then; the rate above is what the test judges.
  EXPECT_GT(entry["reports"].get<int>(), 1000);
  EXPECT_EQ(entry["date"], result["date"]);
  EXPECT_TRUE(result["t"].is_number_float());
}

// A full measurement takes at least 5.6 s, so ending within 2 s shows that the missing key was
// noticed before any measuring. The reply carries an empty device list and the error, without date
// or time.
TEST(XInputPad, AChosenControllerThatIsNotConnectedEndsAtOnce) {
  const auto begin = std::chrono::steady_clock::now();
  const Json result = pad_poll_test("HID::dead:beef");
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count(), 2.0);
  EXPECT_EQ(result, base::parse_json(R"j({"devices":[],
      "error":"El control elegido no está conectado. Conéctalo o elige otro de la lista."})j")
                        .value());
}

// Runs the real enumeration and the real polling test through the route, then reads the stored
// result back with a fresh scan.
TEST(XInputPad, TheRouteStoresTheMeasuredController) {
  const auto data = std::filesystem::temp_directory_path() / "vq-controller-xinput";
  // A control.json left by an interrupted run would add its stored controllers to the results, so
  // the folder is emptied before as well as after.
  std::filesystem::remove_all(data);
  ControllerOperations ops;
  ops.enumerate = list_pads;
  // The lambda passes just the key, because pad_poll_test can also be given its sources.
  ops.test = [](const std::optional<std::string>& key) { return pad_poll_test(key); };
  ControllerTestState state(data / "control.json", std::make_shared<common::LiveView>(data / "ajustes.json"),
                            ops);
  const Json reply = run_pad_test(base::parse_json(R"({"key":"XInput:1:045e:0b12"})").value(), state);
  EXPECT_EQ(reply["ok"], true) << base::json_compact(reply);
  EXPECT_EQ(reply["selected"], "XInput:1:045e:0b12");
  EXPECT_EQ(reply["last"]["devices"][0]["hz"], 500);
  const Json status = pad_status_json(state, true);
  EXPECT_EQ(status["detected"][0]["connected"], true);
  EXPECT_EQ(status["last"], reply["last"]);
  std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace vq::controller
