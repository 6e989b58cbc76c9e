/*
 * Follows a recording through its countdown, running phase and stop by calling the lifecycle
 * functions against a clock the test sets. The start helper puts a Recording into the shared
 * state; record_frame and record_event then add to it or are ignored, depending on whether the
 * clock has reached start_time. The same comparison decides whether a plain stop saves or cancels.
 * A stop empties the active recording, so a test that goes on has to start another.
 */
#include "recorder/recording_lifecycle.h"

#include <gtest/gtest.h>

#include <cmath>

#include "capture_folder.h"

namespace vq::recorder {
namespace {

using base::Json;

class RecordingLifecycle : public testing::CaptureFolderTest {
 protected:
  void SetUp() override {
    CaptureFolderTest::SetUp();
    recorder_->clock = [this] { return now_; };
  }
  // The delay is the countdown in seconds from kStart, and 0 means recording at once. It leaves
  // now_ alone, so a second start in one test has to set the clock again.
  void start(double delay) {
    Recording recording;
    recording.name = "n";
    recording.request_time = kStart;
    recording.start_time = kStart + delay;
    recording.duration_set = 600.0;
    recorder_->state.lock()->recording = std::move(recording);
  }
  frames::FrameRecord frame(std::optional<double> lat) {
    frames::FrameRecord f;
    f.ft = 16.6666660308838;
    f.lat = lat;
    return f;
  }

  static constexpr double kStart = 1.8e9;
  double now_ = kStart;
};

TEST_F(RecordingLifecycle, AScheduledRecordingWaitsForItsStart) {
  EXPECT_EQ(recorder_status(*recorder_), (Json{{"recording", false}, {"last", nullptr}}));
  EXPECT_FALSE(is_recording(*recorder_));
  start(10);
  now_ = kStart + 4;
  // Six seconds early, both the frame and the event are dropped: the status counts 0 frames, and
  // "antes" is missing from the events checked at the end.
  record_frame(*recorder_, frame(std::nullopt));
  record_event(*recorder_, "red", "antes");
  const Json waiting = recorder_status(*recorder_);
  EXPECT_EQ(waiting["waiting"], 6.0);
  // The type is checked as well: elapsed is a whole number during the countdown, and waiting is
  // one after it.
  EXPECT_TRUE(waiting["elapsed"].is_number_integer());
  EXPECT_EQ(waiting["frames"], 0);
  EXPECT_TRUE(is_recording(*recorder_));

  now_ = kStart + 10;  // a frame right at the start is recorded
  record_frame(*recorder_, frame(std::nullopt));
  now_ = kStart + 22.34;
  record_event(*recorder_, "yellow", "después");
  const Json running = recorder_status(*recorder_);
  EXPECT_TRUE(running["waiting"].is_number_integer());
  EXPECT_EQ(running["frames"], 1);
  EXPECT_EQ(running["duration"], 600.0);
  // This guard is held to the end of the test, so it is taken after the last call into the
  // recorder.
  const auto state = recorder_->state.lock();
  // The time counts from the start and not from the request: 22.34 - 10 = 12.34, kept as 12.3.
  EXPECT_EQ(state->recording->events, Json::array({{{"t", 12.3}, {"level", "yellow"}, {"text", "después"}}}));
  // A frame without this reading stores NaN, which keeps gb as long as ft so that one index means
  // the same frame in both.
  EXPECT_TRUE(std::isnan(state->recording->gb[0]));
  EXPECT_EQ(state->recording->gb.size(), state->recording->ft.size());
}

TEST_F(RecordingLifecycle, DisplayLatencyIsKeptForOneFrameInFour) {
  start(0);
  std::vector<std::size_t> kept;
  for (int i = 1; i <= 12; ++i) {
    record_frame(*recorder_, frame(5.556));
    kept.push_back(recorder_->state.lock()->recording->lat.size());
  }
  // The first frame is kept, and the count has grown again by frames 4, 8 and 12. Twelve frames
  // leave four latencies, so lat cannot be indexed by frame number.
  EXPECT_EQ(kept[0], 1u);
  EXPECT_EQ(kept[3], 2u);
  EXPECT_EQ(kept[7], 3u);
  EXPECT_EQ(kept[11], 4u);
  EXPECT_FLOAT_EQ(recorder_->state.lock()->recording->lat[0], 5.56f);
}

TEST_F(RecordingLifecycle, StopSavesOnceAndRemembersTheCapture) {
  start(0);
  record_frame(*recorder_, frame(std::nullopt));
  const Json saved = handle_record_stop(*recorder_);
  EXPECT_EQ(saved["ok"], true);
  EXPECT_FALSE(is_recording(*recorder_));
  EXPECT_EQ(recorder_status(*recorder_)["last"]["frames"], 1);
  // The first stop took the recording out of the state, so a second one finds nothing to save
  // again.
  EXPECT_EQ(handle_record_stop(*recorder_), (Json{{"ok", false}, {"msg", "No hay grabación activa."}}));
}

TEST_F(RecordingLifecycle, AStopDuringTheCountdownCancelsWithoutSaving) {
  start(10);
  now_ = kStart + 4;
  const Json cancelled = handle_record_stop(*recorder_);
  EXPECT_EQ(cancelled, (Json{{"ok", true}, {"msg", "Grabación cancelada: no se guardó nada."}}));
  EXPECT_FALSE(is_recording(*recorder_));
  EXPECT_TRUE(recorder_status(*recorder_)["last"].is_null());
  EXPECT_TRUE(std::filesystem::is_empty(folder())) << "no capture file and no index entry";

  // "Cancelar" pressed in the countdown's last moment reaches a recording that has just begun.
  start(10);
  now_ = kStart + 10.4;
  record_frame(*recorder_, frame(std::nullopt));
  // The clock is 0.4 s past the start and a frame is already in, yet an explicit cancel discards
  // it and answers just as in the countdown.
  EXPECT_EQ(handle_record_stop(*recorder_, StopChoice::cancel), cancelled);
  EXPECT_TRUE(std::filesystem::is_empty(folder()));

  // Once the countdown is over the stop saves, even before the first frame arrives.
  start(10);
  // Exactly at start_time the countdown counts as over.
  now_ = kStart + 10;
  EXPECT_EQ(handle_record_stop(*recorder_)["ok"], true);
  EXPECT_EQ(recorder_status(*recorder_)["last"]["frames"], 0);
}

}  // namespace
}  // namespace vq::recorder
