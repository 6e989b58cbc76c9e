#include <gtest/gtest.h>

#include "engine/tick.h"

namespace vq::engine {
namespace {

TEST(SamplingPlan, AnyWatcherThatLooksAtLiveDataAsksForEverything) {
  const SamplingPlan everything{true, true, true, true, true, true};
  for (const Watchers& watchers :
       {Watchers{.ui_recent = true}, Watchers{.forced = true}, Watchers{.spike_test_running = true}}) {
    EXPECT_EQ(sampling_plan(watchers), everything);
  }
}

TEST(SamplingPlan, TheOverlayAsksOnlyForWhatItsItemsShow) {
  Watchers overlay{.overlay_visible = true, .overlay_items = {"fps", "ping"}};
  EXPECT_EQ(sampling_plan(overlay), (SamplingPlan{.frames = true, .net = true}));

  overlay.overlay_items = {"cputemp", "vram", "svc", "bgapps", "unknown"};
  EXPECT_EQ(sampling_plan(overlay), (SamplingPlan{.temp = true, .gpu = true}));

  overlay.overlay_items = {"diag"};
  EXPECT_EQ(sampling_plan(overlay),
            (SamplingPlan{.frames = true, .cpu = true, .gpu = true, .procs = true, .net = true}));
}

TEST(SamplingPlan, TheHitchBeepKeepsFramesOnAndNothingElse) {
  EXPECT_EQ(sampling_plan(Watchers{.alert_beep = true}), SamplingPlan{.frames = true});
  EXPECT_FALSE(sampling_plan(Watchers{}).any());
  // Items of a hidden overlay ask for nothing.
  EXPECT_FALSE(sampling_plan(Watchers{.overlay_items = {"fps"}}).any());
}

TEST(SamplingPlan, APageAtItsOwnPaceKeepsTheCaptureAndAnArmedMeasurementAsksForPlay) {
  // Between two polls of a slow section only the running capture is kept, no sensor.
  EXPECT_EQ(sampling_plan(Watchers{.page_keeps_capture = true}), SamplingPlan{.frames = true});
  // The measurement needs the frames and, without match analysis, the game server the watcher finds.
  EXPECT_EQ(sampling_plan(Watchers{.dlss_measurement = true}), (SamplingPlan{.frames = true, .net = true}));
}

}  // namespace
}  // namespace vq::engine
