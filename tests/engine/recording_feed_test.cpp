#include <gtest/gtest.h>

#include <memory>

#include "common/live_view.h"
#include "engine/live_feeds.h"
#include "engine/overlay_step.h"
#include "engine/tick.h"
#include "overlay/overlay_state.h"

namespace vq::engine {
namespace {

using base::Json;

// A recording notes whether the overlay was in use while it ran: the player's switch, as the tick
// reads it from the overlay, not an overlay that is only being placed on the screen or whose picture
// a streaming source keeps fetching.
TEST(RecordingFeed, TheSampleTakesTheOverlayAsOnOnlyWhenThePlayerSwitchedItOn) {
  // The overlay's state is the process's own and outlives this test: its clock holds no reference.
  constexpr double kNow = 100;
  auto view = std::make_shared<common::LiveView>("ajustes.json");
  auto overlay =
      std::make_shared<overlay::OverlayState>(view, overlay::OverlayHooks{.now = [] { return kNow; }});
  overlay::publish_overlay_state(overlay);
  ASSERT_EQ(overlay::overlay_state(), overlay);

  const auto sampled_overlay = [] {
    Tick tick;
    overlay_watch_step(tick);
    return recording_sample_input(tick, Json{{"fps", {{"active", true}}}})["overlay"]["on"];
  };
  overlay->moving.store(true);
  EXPECT_EQ(sampled_overlay(), false) << "being placed";
  overlay->moving.store(false);
  overlay->fetched_at.store(kNow - 2);
  EXPECT_EQ(sampled_overlay(), false) << "its picture fetched by a streaming source";
  overlay->enabled.store(true);
  EXPECT_EQ(sampled_overlay(), true) << "switched on";
}

}  // namespace
}  // namespace vq::engine
