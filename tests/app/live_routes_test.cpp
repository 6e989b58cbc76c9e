#include <gtest/gtest.h>

#include <filesystem>

#include "app/route_wiring.h"
#include "base/json.h"
#include "frames/spike_test.h"
#include "overlay/overlay_state.h"

namespace vq::app {
namespace {

using base::Json;

// The spike test learns from the live snapshot whether the game runs and whether its frames arrive.
TEST(LiveRoutes, TheSpikeTestIsToldTheGameAndFramesOfTheSnapshot) {
  frames::SpikeTest spike_test({});
  const Json start{{"action", "start"}};
  EXPECT_EQ(spike_test_call(spike_test, Json::object(), nullptr, start, 100)["msg"],
            "Abre el juego primero: la prueba mide sus cuadros.");
  const Json no_frames{{"game", Json{{"running", true}}}, {"fps", Json{{"active", false}}}};
  EXPECT_TRUE(
      spike_test_call(spike_test, no_frames, nullptr, start, 100)["msg"].get<std::string>().starts_with(
          "Todavía no llegan los FPS del juego."));
  const Json playing{{"game", Json{{"running", true}}}, {"fps", Json{{"active", true}}}};
  EXPECT_EQ(spike_test_call(spike_test, playing, nullptr, start, 100)["ok"], true);
  EXPECT_TRUE(spike_test.running());
}

// The overlay gets a phase of its own, "Sin el overlay", only while it is on: shown, or being placed.
TEST(LiveRoutes, TheSpikeTestHidesTheOverlayForAPhaseWhileItIsOn) {
  const Json start{{"action", "start"}};
  const Json playing{{"game", Json{{"running", true}}}, {"fps", Json{{"active", true}}}};
  const auto steps = [&](const overlay::OverlayState* overlay) {
    frames::SpikeTest spike_test({});
    spike_test_call(spike_test, playing, overlay, start, 100);
    return spike_test.status(100)["steps"];
  };
  overlay::OverlayState overlay(
      std::make_shared<common::LiveView>(std::filesystem::temp_directory_path() / "vq-spike-ajustes.json"),
      {});
  EXPECT_EQ(steps(nullptr), 5);
  EXPECT_EQ(steps(&overlay), 5);
  overlay.moving = true;
  EXPECT_EQ(steps(&overlay), 6);
  overlay.moving = false;
  overlay.enabled = true;
  EXPECT_EQ(steps(&overlay), 6);
}

}  // namespace
}  // namespace vq::app
