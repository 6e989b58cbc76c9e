/*
 * Drives build_live_sample with a hand-set clock and checks what it leaves in the recorder's
 * shared state: samples, events, activity flags, callback words, a finished capture or a failed
 * save. The fixture plants a Recording straight into that state, so no start request is involved.
 * Its sample_at then sets the clock, feeds one tick and hands back the newest sample. Start,
 * repeat window and set length are all measured against that clock, so a test has to move it
 * before the call that should notice.
 */
#include "recorder/live_sample.h"

#include <gtest/gtest.h>

#include "capture_folder.h"
#include "core/local_time.h"
#include "recorder/recording_lifecycle.h"

namespace vq::recorder {
namespace {

using base::Json;

class LiveSample : public testing::CaptureFolderTest {
 protected:
  void SetUp() override {
    CaptureFolderTest::SetUp();
    // The clock reads now_ through this at each call, so assigning now_ moves time at once and
    // nothing here has to sleep.
    recorder_->clock = [this] { return now_; };
    *recorder_->callback.lock() = [this](std::string_view text) { heard_.emplace_back(text); };
    Recording recording;
    recording.start_time = kStart;
    // The guard returned by lock() is a temporary that ends with the statement, so the state is
    // free again before a test calls into the recorder.
    recorder_->state.lock()->recording = std::move(recording);
  }
  Json sample_at(double elapsed, const Json& tick) {
    now_ = kStart + elapsed;
    build_live_sample(*recorder_, tick);
    const auto state = recorder_->state.lock();
    // A tick that ended the recording gives null. Otherwise back() needs at least one sample, so
    // elapsed must be 0 or more; the tick before the start calls build_live_sample directly
    // instead.
    return state->recording ? state->recording->samples.back() : Json(nullptr);
  }
  Json events() { return recorder_->state.lock()->recording->events; }

  static constexpr double kStart = 1.8e9;
  double now_ = kStart;
  std::vector<std::string> heard_;
};

TEST_F(LiveSample, NothingBeforeTheStartAndStartHeardOnce) {
  now_ = kStart - 1;
  build_live_sample(*recorder_, Json::object());
  EXPECT_TRUE(recorder_->state.lock()->recording->samples.empty());
  EXPECT_TRUE(heard_.empty());
  const Json first = sample_at(0, Json::object());
  EXPECT_EQ(first["t"], 0.0);
  // A missing temperature keeps its key with a null, while bg_cpu is left out altogether when
  // there is no load to derive it from.
  EXPECT_TRUE(first["cpu_temp"].is_null());
  EXPECT_FALSE(first.contains("bg_cpu"));
  // A tick that is no object counts as one without readings: it still adds a sample, the second,
  // and does not announce the start again.
  sample_at(1, "not an object");
  EXPECT_EQ(heard_, std::vector<std::string>{"start"});
  EXPECT_EQ(recorder_->state.lock()->recording->samples.size(), 2u);
}

TEST_F(LiveSample, ReadingsAreCopiedAndRounded) {
  const Json tick = {{"cpu", {{"util", 37}, {"temp", 0.125}, {"per_core", {10.5, "x", 3}}}},
                     {"gpu", {{"vram_used", 3221225472.0}, {"clock", 0.375}}},
                     {"game", {{"cpu", 12}}},
                     {"fps", {{"active", true}, {"now", 143.456}}},
                     {"net", {{"inet", {{"last", 20}}}}},
                     {"cctx", {{"game_io", 3}, {"dl_mbs", "x"}}},
                     {"overlay", {{"on", true}}}};
  const Json s = sample_at(2.345, tick);
  // Near 1.8e9 a double moves in steps of about 2.4e-7, so the elapsed time comes back a hair
  // above 2.345 and rounds up to 2.35.
  EXPECT_EQ(s["t"], 2.35);
  // 0.125 and 0.375 are exact halves in binary. Ties go to the even digit, so one falls to 0.12
  // and the other rises to 0.38.
  EXPECT_EQ(s["cpu_temp"], 0.12);
  EXPECT_EQ(s["gpu_clock"], 0.38);
  // Bytes are divided by 2^30: 3221225472 / 1073741824 = 3.0.
  EXPECT_EQ(s["vram_gb"], 3.0);
  EXPECT_EQ(s["fps"], 143.46);
  EXPECT_EQ(s["ping"], 20);
  // Integer readings stay integer through the subtraction, 37 - 12 = 25, whereas game_io turns its
  // integer 3 into a float.
  EXPECT_TRUE(s["bg_cpu"].is_number_integer());
  EXPECT_EQ(s["bg_cpu"], 25);
  EXPECT_TRUE(s["game_io"].is_number_float());
  EXPECT_FALSE(s.contains("dl_mbs"));
  // A core without a number keeps its place as null, so the later cores do not shift to a wrong
  // index.
  EXPECT_EQ(s["cores"], Json::array({10, nullptr, 3}));
  EXPECT_EQ(recorder_->state.lock()->recording->vq_active, (Json{{"overlay", true}, {"light", false}}));
  // The flag stays on once seen.
  sample_at(3, Json::object());
  EXPECT_EQ(recorder_->state.lock()->recording->vq_active["overlay"], true);
}

TEST_F(LiveSample, BackgroundCpuRules) {
  struct Case {
    Json util, game, bg;
  };
  // The number type is part of the rule. 37 - 12 stays the integer 25, 30.5 - 40 is held at 0.0
  // instead of going negative, a null game leaves the whole 30.5, and 10 - 10 gives the float 0.0
  // although both inputs are integers.
  const Case cases[] = {{37, 12, 25}, {30.5, 40, 0.0}, {30.5, nullptr, 30.5}, {20, 0, 20}, {10, 10, 0.0}};
  for (const Case& c : cases) {
    const Json s = sample_at(1, {{"cpu", {{"util", c.util}}}, {"game", {{"cpu", c.game}}}});
    EXPECT_EQ(s["bg_cpu"], c.bg) << c.util << " " << c.game;
    // Json compares 0 and 0.0 as equal, so the type needs a check of its own.
    EXPECT_EQ(s["bg_cpu"].is_number_integer(), c.bg.is_number_integer());
  }
}

TEST_F(LiveSample, BackgroundTopOnlyWhenItChanges) {
  Json top = Json::array();
  top.push_back({{"name", "COD.exe"}, {"cpu", 50.0}});
  for (int i = 0; i < 10; ++i)
    top.push_back({{"name", "p" + std::to_string(i)}, {"cpu", 1.25}, {"ram_mb", 99.6}});
  const Json tick = {{"top", top}, {"game", {{"name", "cod.EXE"}}}};
  const Json first = sample_at(1, tick);
  // Eleven entries less the game, matched without regard to case, leave ten; the list is cut at
  // six, p0 to p5.
  ASSERT_EQ(first["bg_top"].size(), 6u);
  EXPECT_EQ(first["bg_top"][0], Json::array({"p0", 1.2, 100}));
  EXPECT_EQ(first["bg_top"][5][0], "p5");
  // An unchanged list is omitted, so a reader must carry the last one forward.
  EXPECT_FALSE(sample_at(2, tick).contains("bg_top"));
  const Json only_game = {{"top", Json::array({top[0]})}, {"game", {{"name", "cod.exe"}}}};
  // With the game alone the list is empty. That differs from the six before it, so it is written
  // as an empty array and not omitted.
  EXPECT_EQ(sample_at(3, only_game)["bg_top"], Json::array());
}

TEST_F(LiveSample, AlertsBecomeEventsWithoutRepeats) {
  EXPECT_EQ(alert_memory_key("ping 130 ms, pérdida 1,5 %"), "ping # ms, pérdida # %");
  // A number takes in one inner separator at most: 3.5 becomes #, then the second point stays and
  // 7 becomes another #. The point after v2 has no digit behind it and stays too.
  EXPECT_EQ(alert_memory_key("v2. x 3.5.7"), "v#. x #.#");
  auto alert = [](const std::string& level, const std::string& text) {
    return Json{{"alerts", Json::array({{{"level", level}, {"text", text}}})}};
  };
  // The text changes from 130 to 110 ms, but its key stays "Ping alto # ms", so 21 ticks give one
  // event with the first text. Each sighting renews the time last seen, or the ticks after 5 s
  // would add more.
  for (int t = 0; t <= 20; ++t) sample_at(t, alert("yellow", "Ping alto " + std::to_string(130 - t) + " ms"));
  sample_at(25, alert("yellow", "Ping alto 90 ms"));  // exactly 5 s after it was last seen
  // 5.5 s after the sighting at 25 is past the limit, so the same alert counts as new.
  sample_at(30.5, alert("yellow", "Ping alto 90 ms"));
  sample_at(31, alert("green", "todo bien"));
  sample_at(32, {{"gpu", {{"throttle", Json::array({{{"level", "red"}, {"label", "Potencia"}}})}}}});
  const Json e = events();
  // The events are those of t = 0, 30.5 and 32; the green alert leaves none.
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0], (Json{{"t", 0.0}, {"level", "yellow"}, {"text", "Ping alto 130 ms"}}));
  EXPECT_EQ(e[1]["t"], 30.5);
  EXPECT_EQ(e[2]["text"], "GPU limitando reloj: Potencia");
}

TEST_F(LiveSample, TheSetDurationEndsAndSavesTheRecording) {
  recorder_->state.lock()->recording->duration_set = 60.0;
  sample_at(59.9, Json::object());
  EXPECT_TRUE(recorder_->state.lock()->recording);
  // The limit itself ends the recording: 59.9 s goes on, 60 s saves and stops.
  now_ = kStart + 60;
  build_live_sample(*recorder_, Json::object());
  const auto state = recorder_->state.lock();
  EXPECT_FALSE(state->recording);
  EXPECT_EQ(state->last["frames"], 0);
  EXPECT_EQ(heard_, (std::vector<std::string>{"start", "stop"}));
}

// Nobody reads the reply of a stop by the hotkey: its failed save shows in the recorder's status, as
// the one of a recording that ends by itself below.
TEST_F(LiveSample, AFailedSaveOfAStopIsKeptForTheRecordPanel) {
  sample_at(1, Json::object());
  const std::string id = core::format_local_time(kStart, "%Y%m%d_%H%M%S");
  // A folder that is not empty takes the file name the capture would get from its start time, so
  // the save cannot put its file there.
  std::filesystem::create_directories(folder() / (id + ".json.gz") / "inside");
  now_ = kStart + 5;
  EXPECT_EQ(handle_record_stop(*recorder_)["ok"], false);
  const Json status = recorder_status(*recorder_);
  ASSERT_TRUE(status.contains("failed")) << status;
  EXPECT_TRUE(status["failed"].get<std::string>().starts_with("No se pudo guardar la captura: ")) << status;
}

// A failed save at the set length shows in the recorder's status until the next recording starts
// sampling.
TEST_F(LiveSample, AFailedSaveAtTheSetLengthIsKeptForTheRecordPanel) {
  recorder_->state.lock()->recording->duration_set = 60.0;
  sample_at(1, Json::object());
  const std::string id = core::format_local_time(kStart, "%Y%m%d_%H%M%S");
  std::filesystem::create_directories(folder() / (id + ".json.gz") / "inside");
  now_ = kStart + 60;
  build_live_sample(*recorder_, Json::object());
  const Json status = recorder_status(*recorder_);
  EXPECT_EQ(status["recording"], false);
  // A capture that was not saved is not remembered as the last one.
  EXPECT_TRUE(status["last"].is_null());
  ASSERT_TRUE(status.contains("failed"));
  EXPECT_TRUE(status["failed"].get<std::string>().starts_with("No se pudo guardar la captura: ")) << status;

  Recording next;
  next.start_time = kStart + 100;
  recorder_->state.lock()->recording = std::move(next);
  sample_at(101, Json::object());
  EXPECT_FALSE(recorder_->state.lock()->failed_save);
}

}  // namespace
}  // namespace vq::recorder
