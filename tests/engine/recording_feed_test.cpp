#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "common/backend.h"
#include "common/live_view.h"
#include "engine/engine_state.h"
#include "engine/live_feeds.h"
#include "engine/overlay_step.h"
#include "engine/tick.h"
#include "engine_backend.h"
#include "overlay/notice_windows.h"
#include "overlay/overlay_state.h"
#include "recorder/recorder.h"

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

// The DLSS measurement's feed runs earlier in the tick and writes its own seconds into the progress
// window they share; while a capture runs, the recording feed leaves the capture's seconds there.
TEST(RecordingFeed, TheProgressWindowCountsTheCapturesSecondsAfterTheDlssFeed) {
  testing::EngineBackend& made = testing::engine_backend();
  const double now = made.now;
  const auto view = made.view;
  recorder::Recorder& recorder = common::backend_recorder(*made.backend);
  recorder::Recording recording;
  recording.request_time = now - 52;
  recording.start_time = now - 42;
  recorder.state.lock()->recording = std::move(recording);

  EngineStart start;
  start.view = view;
  start.hub = std::make_shared<frames::FrameHub>();
  EngineState state(std::move(start));
  state.targets.game = CaptureTarget{.exe = "cod25-cod.exe", .info = Json{{"cod", true}}};
  Tick tick;
  tick.plan.frames = true;
  ASSERT_TRUE(tick.active());

  overlay::ProgressValues& values = overlay::progress_values();
  values.elapsed_s.store(7);  // the measurement's seconds
  Json snapshot{{"time", now}};
  recording_feed_step(state, tick, snapshot);
  EXPECT_TRUE(values.capture.load());
  EXPECT_EQ(values.target_s.load(), 0u);
  EXPECT_EQ(values.elapsed_s.load(), 42u);

  // Once the recording is stopped, the next feed hides the notice.
  recorder.state.lock()->recording.reset();
  recording_feed_step(state, tick, snapshot);
  EXPECT_FALSE(values.capture.load());
}

}  // namespace
}  // namespace vq::engine
