// The input-latency chain in the live snapshot's `fps`.
#include "engine/input_lag_step.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "controller/pad_results.h"
#include "engine/engine_state.h"
#include "hardware/panel_estimate.h"

namespace vq::engine {
namespace {

using base::Json;

// Builds an engine state around a temporary folder, with a fixed clock, a display list the tests
// can edit and the real panel estimate. `input_lag_step` reads the state and writes `input_lag`
// into the `fps` object it is given. No controller is stored at first, so the chain begins with an
// assumed rate.
class InputLagStep : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / "vq-engine-input-lag";
    std::filesystem::remove_all(folder_);
    EngineStart start;
    start.view = std::make_shared<common::LiveView>(folder_ / "ajustes.json");
    // The refresh rate to fall back on when no game monitor is known.
    start.start_max_hz = 144;
    controller::ControllerOperations ops;
    ops.estimate_panel = hardware::estimate_panel;
    // Reads the member at each call, so a display added after `SetUp` is seen. The lambda holds
    // the fixture's address, and the fixture owns the state that uses it.
    ops.list_displays = [this] { return displays_; };
    ops.now = [] { return 1000.0; };
    start.pads = std::make_shared<controller::ControllerTestState>(folder_ / "control.json", start.view, ops);
    state_ = std::make_unique<EngineState>(std::move(start));
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path folder_;
  // Its rate of 0 is no usable one, so a panel estimate has to take the rate from elsewhere.
  Json displays_ =
      Json::array({Json{{"name", "\\\\.\\DISPLAY1"}, {"adapter", "Pantalla"}, {"primary", true}, {"hz", 0}}});
  std::unique_ptr<EngineState> state_;
};

TEST_F(InputLagStep, NeedsAPcLatencyWithAValue) {
  // Null, an empty object, a bare number and an object whose value is null all leave `fps` without
  // the key, rather than with a null chain.
  for (const Json& latency : {Json(), Json::object(), Json(0), Json{{"value", nullptr}, {"src", "pm"}}}) {
    Json fps{{"active", true}, {"pc_latency", latency}};
    input_lag_step(*state_, fps);
    EXPECT_FALSE(fps.contains("input_lag")) << base::json_compact(latency);
  }
  // Now the latency is good and the controller data is what is missing, which also leaves the key
  // out.
  Json fps{{"active", true}, {"pc_latency", Json{{"value", 10.0}, {"src", "pm"}}}};
  state_->start.pads = nullptr;
  input_lag_step(*state_, fps);
  EXPECT_FALSE(fps.contains("input_lag"));
}

TEST_F(InputLagStep, UsesTheGameMonitorAndTheStoredController) {
  // The game's display gives the name and 240 Hz; the adapter, "Pantalla", comes from the listed
  // display of that name. The estimate below must use both.
  state_->display.game_display = Json{{"monitor", Json{{"name", "\\\\.\\DISPLAY1"}, {"max_hz", 240}}}};
  Json fps{{"active", true}, {"pc_latency", Json{{"value", 10.0}, {"src", "pm"}}}};
  input_lag_step(*state_, fps);
  const Json panel = hardware::estimate_panel("Pantalla", 240, std::nullopt);
  ASSERT_TRUE(fps.contains("input_lag"));
  const Json& chain = fps["input_lag"];
  EXPECT_EQ(chain["device"], 2.0);
  EXPECT_EQ(chain["display"], panel["ms"]);
  EXPECT_EQ(chain["est"], true);  // the controller's rate is assumed

  (void)controller::update_pad_data(*state_->start.pads, [](Json) {
    // Replaces the stored data whole. At a measured 1000 Hz reports are 1 ms apart, and the
    // device's share is half of that, 0.5 ms.
    return Json{
        {"devices", Json::array({Json{{"name", "Pad"}, {"key", "k"}, {"hz", 1000}, {"measured_hz", 1000}}})}};
  });
  // Running the step again on the same object overwrites the earlier chain, and with a measured
  // controller it is no longer marked as estimated.
  input_lag_step(*state_, fps);
  EXPECT_EQ(fps["input_lag"]["device"], 0.5);
  EXPECT_EQ(fps["input_lag"]["est"], false);
}

TEST_F(InputLagStep, WithoutTheGameDisplayTheMonitorComesFromTheLiveViewsAnalysis) {
  // No game display is set, so the analysis names the monitor, and its adapter and 165 Hz are
  // taken from this entry.
  displays_.push_back(Json{{"name", "\\\\.\\DISPLAY2"}, {"adapter", "ASUS VG27AQ"}, {"hz", 165}});
  *state_->view().analysis_info.lock() = Json{{"game_monitor", Json{{"name", "\\\\.\\DISPLAY2"}}}};
  Json fps{{"active", true}, {"pc_latency", Json{{"value", 10.0}, {"src", "pm"}}}};
  input_lag_step(*state_, fps);
  ASSERT_TRUE(fps.contains("input_lag"));
  const Json second = hardware::estimate_panel("ASUS VG27AQ", 165, std::nullopt);
  EXPECT_EQ(fps["input_lag"]["display"], second["ms"]);
  // Shows that the two panels give different times; otherwise the check above would pass even if
  // the primary display had been used.
  EXPECT_NE(second["ms"], hardware::estimate_panel("Pantalla", 144, std::nullopt)["ms"]) << "the primary";
}

// Either part being estimated marks the whole chain. A missing `device_measured` counts as not
// measured, so the empty object gives true.
TEST(InputLagEstimated, AnEstimatedPcOrAnAssumedControllerMarksIt) {
  EXPECT_TRUE(input_lag_estimated(true, Json{{"device_measured", true}}));
  EXPECT_FALSE(input_lag_estimated(false, Json{{"device_measured", true}}));
  EXPECT_TRUE(input_lag_estimated(false, Json{{"device_measured", false}}));
  EXPECT_TRUE(input_lag_estimated(false, Json::object()));
}

}  // namespace
}  // namespace vq::engine
