/*
 * Follows the start of a recording from request to recorder: read_record_request turns loose JSON
 * into a duration, a delay and a name, and api_record_start remembers the request, builds the
 * recording's context from the snapshot and the current game, and starts the recorder.
 * RecordStartTest uses a clock that the tests move by hand, so start times compare exactly. The
 * hotkey test goes through record_toggle, which finds its backend through publish_backend.
 */
#include "app/record_start.h"

#include <gtest/gtest.h>

#include "backend_fixture.h"
#include "base/json.h"
#include "common/translation.h"
#include "recorder/recording_lifecycle.h"

namespace vq::app {
namespace {

using base::Json;
using namespace vq::app::testing;

TEST(RecordRequest, DurationsAndDelaysAreReadLeniently) {
  struct Case {
    Json duration;
    Json expected;
  };
  // A length is held between 5 and 1800, so 3 and -20 become 5 and 3600 becomes 1800. The number 0
  // and false mean no length and give null, but the text "0" stays 0.0. True gives 5, and empty or
  // unreadable text, arrays, objects and null give null.
  const Case durations[] = {
      {3, 5.0},
      {3600, 1800},
      {"90", 90.0},
      {"0", 0.0},
      {0, nullptr},
      {false, nullptr},
      {true, 5.0},
      {-20, 5.0},
      {600, 600.0},
      {"", nullptr},
      {"x", nullptr},
      {Json::array(), nullptr},
      {Json::object(), nullptr},
      {nullptr, nullptr},
  };
  for (const Case& c : durations) {
    const Json set = read_record_request(Json{{"duration", c.duration}}).duration_set;
    // The table expects 1800 as a whole number but 5.0 and 600.0 as floating ones. Comparing the
    // written text keeps that difference, which == between Json numbers would not.
    EXPECT_EQ(base::json_compact(set), base::json_compact(c.expected)) << base::json_compact(c.duration);
  }
  EXPECT_TRUE(read_record_request(Json::object()).duration_set.is_null());

  // A negative or unreadable delay becomes 0, numeric text is accepted, and true counts as 1.
  const std::pair<Json, double> delays[] = {{10, 10.0}, {-5, 0.0}, {"abc", 0.0}, {"2.5", 2.5}, {true, 1.0}};
  for (const auto& [delay, seconds] : delays) {
    EXPECT_EQ(read_record_request(Json{{"delay", delay}}).delay_secs, seconds) << base::json_compact(delay);
  }
  const std::string long_name = "  " + std::string(80, 'n') + "  ";
  // The spaces go before the cut to 60. Cutting first would keep the two leading spaces and leave
  // only 58 letters.
  EXPECT_EQ(read_record_request(Json{{"name", long_name}}).name, std::string(60, 'n'));
}

class RecordStartTest : public ::testing::Test {
 protected:
  BackendFixture fixture;
  // Initialised from fixture, so it has to be declared after it.
  recorder::Recorder& recorder = fixture.with_recorder();
};

TEST_F(RecordStartTest, AnEmptyBodyRecordsAtOnceUntilStopped) {
  *fixture.view->snapshot.lock() = Json{{"game", {{"running", true}}}, {"fps", {{"presentmon", true}}}};
  EXPECT_EQ(api_record_start(*fixture.backend, Json::object()), (Json{{"ok", true}, {"msg", "Grabando…"}}));
  // The request is remembered with its defaults filled in; the hotkey later starts from this same
  // record.
  EXPECT_EQ(fixture.backend->last_record_request.snapshot(),
            (Json{{"duration", nullptr}, {"delay", 0}, {"name", ""}}));
  const auto state = recorder.state.lock();
  ASSERT_TRUE(state->recording);
  EXPECT_TRUE(state->recording->duration_set.is_null());
  EXPECT_EQ(state->recording->start_time, *fixture.clock);
  EXPECT_EQ(state->recording->context["game_running"], true);
  EXPECT_TRUE(state->recording->context.contains("start_ts"));
}

// Without PresentMon the game's frames cannot be read either: its start says only sensors are kept.
TEST_F(RecordStartTest, WithoutPresentMonTheGamesRecordingKeepsSensors) {
  *fixture.view->snapshot.lock() = Json{{"game", {{"running", true}}}, {"fps", {{"presentmon", false}}}};
  const Json reply = api_record_start(*fixture.backend, Json::object());
  EXPECT_EQ(reply["msg"], std::string("Grabando…") + std::string(kGameWithoutFramesSuffix));
  // The joined message has to translate as a whole, not only its two parts.
  EXPECT_EQ(common::translate_text(reply["msg"].get<std::string>()),
            "Recording… (the FPS cannot be read: only the sensors will be recorded.)");
}

TEST_F(RecordStartTest, ADelayIsScheduledAndAClosedGameIsSaid) {
  // The snapshot has neither game nor app, and a missing game counts as one that is not running.
  common::publish_snapshot(*fixture.view, Json{{"fps", {{"presentmon", true}}}});
  const Json reply = api_record_start(*fixture.backend, Json{{"delay", 10}, {"duration", "90"}});
  EXPECT_EQ(reply["msg"], std::string("Grabación programada.") + std::string(kNotRunningSuffix));
  // The recording exists from the moment of the request, with a start 10 s ahead of the fixture's
  // clock.
  EXPECT_EQ(recorder.state.lock()->recording->start_time, *fixture.clock + 10);
  // A text duration records as asked, but the stored preference keeps only numbers.
  EXPECT_EQ(fixture.view->preferences.snapshot()["rec_duration"], 30);
  EXPECT_EQ(fixture.view->preferences.snapshot()["rec_delay"], 10);
}

TEST_F(RecordStartTest, WithoutTheGameTheAppMeasuredInFrontIsNamed) {
  common::publish_snapshot(*fixture.view,
                           Json{{"game", {{"running", false}}},
                                {"fps", {{"presentmon", true}}},
                                {"app", {{"running", true}, {"name", "notepad.exe"}, {"pid", 7}}}});
  const Json reply = api_record_start(*fixture.backend, Json::object());
  EXPECT_EQ(reply["msg"],
            "Grabando… (el juego no está abierto: se grabarán los FPS de notepad.exe y los sensores.)");
  EXPECT_EQ(common::translate_text(reply["msg"].get<std::string>()),
            "Recording… (the game is not open: the FPS of notepad.exe and the sensors will be recorded.)");
  // A recording still in place would make the next start be refused, so this one is dropped here
  // without being saved.
  recorder.state.lock()->recording.reset();

  // Without PresentMon no frames come from the app in front either: only the sensors are promised.
  common::publish_snapshot(*fixture.view,
                           Json{{"game", {{"running", false}}},
                                {"fps", {{"presentmon", false}}},
                                {"app", {{"running", true}, {"name", "notepad.exe"}, {"pid", 7}}}});
  const Json sensors = api_record_start(*fixture.backend, Json::object());
  EXPECT_EQ(sensors["msg"], std::string("Grabando…") + std::string(kSensorsOnlySuffix));
  EXPECT_EQ(common::translate_text(sensors["msg"].get<std::string>()),
            "Recording… (the game is not open: only the sensors will be recorded, without FPS.)");
}

TEST_F(RecordStartTest, ASecondRequestIsRefusedButStillRemembered) {
  ASSERT_EQ(api_record_start(*fixture.backend, Json{{"delay", 10}})["ok"], true);
  const Json reply = api_record_start(*fixture.backend, Json{{"duration", 120}, {"delay", 3}, {"name", "b"}});
  EXPECT_EQ(reply, (Json{{"ok", false}, {"msg", "Ya hay una grabación en curso."}}));
  EXPECT_EQ(fixture.backend->last_record_request.snapshot(),
            (Json{{"duration", 120}, {"delay", 3}, {"name", "b"}}));
  EXPECT_EQ(fixture.view->preferences.snapshot()["rec_duration"], 120);
  // The refusal does not undo the saving: 3 has replaced the delay of 10 from the first start.
  EXPECT_EQ(fixture.view->preferences.snapshot()["rec_delay"], 3);
}

TEST_F(RecordStartTest, TheContextCarriesTheGameAndTheDisplay) {
  // Without a usable NVIDIA library (whatever this PC has) the video memory comes from the snapshot.
  fixture.backend->nvml.lock()->emplace();
  *fixture.view->snapshot.lock() =
      Json{{"game", Json{{"running", true}}}, {"max_hz", 144}, {"gpu", Json{{"vram_total", 8589934592.0}}}};
  fixture.view->current_game.lock()->emplace(
      common::CurrentGame{"C:\\Juegos\\cod.exe", 42, Json{{"exe", "cod.exe"}}});
  ASSERT_EQ(api_record_start(*fixture.backend, Json::object())["ok"], true);
  const Json context = recorder.state.lock()->recording->context;
  EXPECT_EQ(context["max_hz"], 144.0);
  // 8589934592 bytes divided by 1024 three times is 8.
  EXPECT_EQ(context["vram_total_gb"], 8.0);
  EXPECT_EQ(context["game_exe"], "cod.exe");
  // A const Json may only be indexed by keys it holds, so dlss_letter has to be present with a
  // null value and not left out.
  EXPECT_TRUE(context["dlss_letter"].is_null());
}

// The hotkey starts from the last request with no delay, keeps the user's saved delay, and its
// second press saves the capture.
TEST_F(RecordStartTest, TheHotkeyStartsAtOnceAndItsSecondPressSaves) {
  // record_toggle() takes no arguments and works on the published backend, so this must come
  // first. The returned pointer shows that this fixture's backend is the one in use.
  ASSERT_EQ(common::publish_backend(fixture.backend), fixture.backend);
  *fixture.backend->last_record_request.lock() = Json{{"duration", 60}, {"delay", 20}, {"name", "Ranked"}};
  fixture.view->preferences.lock()->operator[]("rec_delay") = 20;

  record_toggle();
  {
    // The inner scope lets go of the recorder's state before the second record_toggle(), which has
    // to change it.
    const auto state = recorder.state.lock();
    ASSERT_TRUE(state->recording);
    EXPECT_EQ(state->recording->start_time, *fixture.clock);
    EXPECT_EQ(state->recording->name, "Ranked");
    EXPECT_EQ(state->recording->duration_set, 60.0);
  }
  // The start used no delay although the request said 20, and that must not overwrite the saved
  // preference.
  EXPECT_EQ(fixture.view->preferences.snapshot()["rec_delay"], 20);

  *fixture.clock += 30;
  // The clock has moved 30 s, short of the 60 s asked for, so the recording is still open and the
  // second press is what ends it. The 100 frames are then found in the status under last.
  for (int i = 0; i < 100; ++i) recorder::record_frame(recorder, frames::FrameRecord{.ft = 16.7});
  record_toggle();
  EXPECT_FALSE(recorder::is_recording(recorder));
  EXPECT_EQ(recorder::recorder_status(recorder)["last"]["frames"], 100);
}

}  // namespace
}  // namespace vq::app
