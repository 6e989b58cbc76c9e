/*
 * Checks the latency details that recording_lag_extra draws from a controller test state, a
 * snapshot, an analysis result and an optional refresh rate. The fixture gives each test an empty
 * temporary folder and a state with a fixed time, a chosen list of displays and the real panel
 * estimate, so the expected values can come from calling estimate_panel directly.
 */
#include "app/recording_latency.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "hardware/panel_estimate.h"

namespace vq::app {
namespace {

using base::Json;

class RecordingLatency : public ::testing::Test {
 protected:
  void SetUp() override {
    data_ = std::filesystem::temp_directory_path() / "vq-app-recording-latency";
    // The folder's name is fixed, so leftovers of a run that ended early are cleared before a
    // state is built on it.
    std::filesystem::remove_all(data_);
    std::filesystem::create_directories(data_);
  }
  void TearDown() override { std::filesystem::remove_all(data_); }

  controller::ControllerTestState make_state(const Json& displays) {
    controller::ControllerOperations ops;
    ops.estimate_panel = hardware::estimate_panel;
    // The list is captured by value because the callback lives on in the returned state after this
    // call ends.
    ops.list_displays = [displays] { return displays; };
    ops.now = [] { return 1.7e9; };
    return controller::ControllerTestState(data_ / "control.json",
                                           std::make_shared<common::LiveView>(data_ / "ajustes.json"), ops);
  }

  std::filesystem::path data_;
};

TEST_F(RecordingLatency, KeepsTheControllerAndDisplayPartsInTheirOrder) {
  auto state = make_state(Json::array());
  const Json extract = recording_lag_extra(state, Json::object(), Json::object(), 144.0);
  ASSERT_TRUE(extract.is_object()) << base::json_compact(extract);
  std::vector<std::string> keys;
  for (const auto& [key, value] : extract.items()) keys.push_back(key);
  // The keys were gathered as they are iterated, so their order is checked too.
  EXPECT_EQ(keys,
            (std::vector<std::string>{"device", "display", "device_txt", "display_txt", "device_measured"}));
  // With no monitor named anywhere, an unnamed one at the refresh rate is estimated.
  const Json panel = hardware::estimate_panel(Json(), 144, std::nullopt);
  EXPECT_EQ(extract["display"], panel["ms"]);
  EXPECT_EQ(extract["display_txt"], panel["txt"]);
}

TEST_F(RecordingLatency, MistypedSnapshotAndAnalysisNameNoMonitor) {
  auto state = make_state(Json::array());
  // A number stands where a monitor's name belongs, and must be passed over without an error.
  const Json odd_snapshot{{"measure", {{"monitor_device", 7}}}};
  const Json odd_info{{"game_monitor", "DISPLAY1"}};
  const Json extract = recording_lag_extra(state, odd_snapshot, odd_info, std::nullopt);
  ASSERT_TRUE(extract.is_object());
  EXPECT_EQ(extract["display"], hardware::estimate_panel(Json(), Json(), std::nullopt)["ms"]);
}

}  // namespace
}  // namespace vq::app
