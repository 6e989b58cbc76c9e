#include <gtest/gtest.h>

#include "app/route_wiring.h"
#include "base/json.h"
#include "frames/spike_test.h"

namespace vq::app {
namespace {

using base::Json;

// The spike test learns from the live snapshot whether the game runs and whether its frames arrive.
TEST(LiveRoutes, TheSpikeTestIsToldTheGameAndFramesOfTheSnapshot) {
  frames::SpikeTest spike_test({});
  const Json start{{"action", "start"}};
  EXPECT_EQ(spike_test_call(spike_test, Json::object(), start, 100)["msg"],
            "Abre el juego primero: la prueba mide sus cuadros.");
  const Json no_frames{{"game", Json{{"running", true}}}, {"fps", Json{{"active", false}}}};
  EXPECT_TRUE(spike_test_call(spike_test, no_frames, start, 100)["msg"].get<std::string>().starts_with(
      "Todavía no llegan los FPS del juego."));
  const Json playing{{"game", Json{{"running", true}}}, {"fps", Json{{"active", true}}}};
  EXPECT_EQ(spike_test_call(spike_test, playing, start, 100)["ok"], true);
  EXPECT_TRUE(spike_test.running());
}

}  // namespace
}  // namespace vq::app
