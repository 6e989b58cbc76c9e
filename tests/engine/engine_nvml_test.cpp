// The engine reads and follows the graphics card on its own NVIDIA library, opened for it at start-up:
// the back end's instance, which the checks and the power limit use, is never moved by the engine.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/engine_state.h"
#include "engine/game_display.h"

namespace vq::engine {
namespace {

TEST(EngineNvidiaLibrary, TheEngineUsesItsOwnInstanceAndKeepsWhatItChanges) {
  EngineStart start;
  start.view =
      std::make_shared<common::LiveView>(std::filesystem::temp_directory_path() / "vq_nvml_ajustes.json");
  start.hub = std::make_shared<frames::FrameHub>();
  sys::Nvml card;
  card.loaded = true;
  card.gpu_name = "NVIDIA GeForce RTX 4070";
  card.device_count = 2;
  start.sensors.nvml = card;
  EngineState state(std::move(start));

  std::string seen;
  EXPECT_TRUE(with_nvidia_state(state, [&seen](sys::Nvml& nvml) {
    seen = nvml.gpu_name;
    nvml.device_index = 1;  // as following the game onto the second card does
  }));
  EXPECT_EQ(seen, "NVIDIA GeForce RTX 4070");
  EXPECT_EQ(state.start.sensors.nvml->device_index, 1u);

  // A library that did not load, or none at all, is not used.
  state.start.sensors.nvml->loaded = false;
  EXPECT_FALSE(
      with_nvidia_state(state, [](sys::Nvml&) { ADD_FAILURE() << "used a library that did not load"; }));
  state.start.sensors.nvml.reset();
  EXPECT_FALSE(with_nvidia_state(state, [](sys::Nvml&) { ADD_FAILURE() << "used a library never opened"; }));
}

}  // namespace
}  // namespace vq::engine
