#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "common/backend.h"
#include "common/live_view.h"
#include "engine/engine_state.h"
#include "engine/live_feeds.h"
#include "engine/overlay_step.h"
#include "engine/tick.h"
#include "matches/match_store.h"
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

struct PlayingHost : matches::BackendHost {
  bool game_running() override { return true; }
  Json get_prefs() override { return Json::object(); }
};

// The DLSS measurement's feed runs earlier in the tick and writes its own seconds into the progress
// window they share; while a capture runs, the recording feed leaves the capture's seconds there.
TEST(RecordingFeed, TheProgressWindowCountsTheCapturesSecondsAfterTheDlssFeed) {
  const auto folder = std::filesystem::temp_directory_path() / "vq-recording-feed";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  auto view = std::make_shared<common::LiveView>(folder / "ajustes.json");
  // The back end is the process's one; another test of this program may have made it first.
  const auto backend = common::publish_backend(
      std::make_shared<common::Backend>(Json::object(), view, folder / "optimizacion.json", Json::object()));
  constexpr double kNow = 1'800'000'000.0;
  backend->matches.publish(
      matches::load_match_store(folder, std::make_shared<PlayingHost>(), [] { return kNow; }));
  backend->recorder.publish(recorder::new_recorder(folder, 300, [] { return kNow; }));
  recorder::Recorder& recorder = common::backend_recorder(*backend);
  recorder.clock = [] { return kNow; };
  recorder::Recording recording;
  recording.request_time = kNow - 52;
  recording.start_time = kNow - 42;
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
  Json snapshot{{"time", kNow}};
  recording_feed_step(state, tick, snapshot);
  EXPECT_TRUE(values.capture.load());
  EXPECT_EQ(values.target_s.load(), 0u);
  EXPECT_EQ(values.elapsed_s.load(), 42u);

  // Stopped, the capture's notice goes: a short tick hides it too, but the full one is enough.
  recorder.state.lock()->recording.reset();
  recording_feed_step(state, tick, snapshot);
  EXPECT_FALSE(values.capture.load());
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace vq::engine
