/*
 * Runs backend_start with hooks that record its outside effects as lines of text instead of
 * touching trace sessions, threads, sound or the engine. The recorded order shows leftover
 * sessions ended before the engine starts. Calls is shared by the hooks and the test, and the
 * thread hooks run their jobs on the spot, so a job's effects come right after the line of its
 * thread. Other tests cover the settings the start reads, the names of leftover sessions, and the
 * move of the recording hotkey away from F11.
 */
#include "app/backend_start.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

#include "backend_fixture.h"
#include "base/json.h"
#include "core/hotkeys.h"
#include "frames/frame_stats.h"
#include "recorder/capture_file.h"
#include "recorder/recording_lifecycle.h"

namespace vq::app {
namespace {

using base::Json;
using namespace vq::app::testing;

TEST(BackendStartSettings, CaptureLimitBeepAndTheF11Rule) {
  // 300 is the fallback. 250.5 is no whole number and 18446744073709551615 does not fit a signed
  // 64-bit integer, so both give 300, while -4 is taken as it stands.
  EXPECT_EQ(configured_captures_max_mb(Json{{"captures_max_mb", 250.5}}), 300);
  EXPECT_EQ(configured_captures_max_mb(Json{{"captures_max_mb", -4}}), -4);
  EXPECT_EQ(configured_captures_max_mb(Json{{"captures_max_mb", Json(18446744073709551615ull)}}), 300);
  // Only a real false turns the beep off; the number 0 does not.
  EXPECT_TRUE(configured_record_beep(Json{{"record_beep", 0}}));
  EXPECT_FALSE(configured_record_beep(Json{{"record_beep", false}}));

  // Blanks and case are ignored. The 0 in the next check is no consent, only true is, and F11 with
  // a modifier may stay.
  EXPECT_TRUE(must_move_from_f11("  f11 ", Json::object()));
  EXPECT_TRUE(must_move_from_f11("F11", Json{{"hk_f11_ok", 0}}));
  EXPECT_FALSE(must_move_from_f11("F11", Json{{"hk_f11_ok", true}}));
  EXPECT_FALSE(must_move_from_f11("Ctrl+F11", Json::object()));

  EXPECT_EQ(recorder_event_tones("start").back().hz, 1760u);
  EXPECT_EQ(recorder_event_tones("stop").back().hz, 880u);
}

// What the start did to the outside world, in order.
struct Calls {
  std::mutex mutex;
  std::vector<std::string> lines;
  std::optional<engine::EngineStart> engine;
  // Writers take the lock, but the tests read the lines without it, so they rely on hooks that
  // have finished by then.
  void add(std::string line) {
    const std::lock_guard lock(mutex);
    lines.push_back(std::move(line));
  }
};

// The hooks hold the shared pointer by value because the recorder's callback may use them after
// backend_start has returned.
BackendStartHooks recording_hooks(const std::shared_ptr<Calls>& calls) {
  BackendStartHooks hooks;
  hooks.stop_presentmon_session = [calls](const std::string& presentmon, const std::string& session) {
    calls->add(presentmon + " " + session);
  };
  // The line is added before the job runs. With a real thread the order of the lines would vary
  // from run to run.
  hooks.start_thread = [calls](std::string name, std::function<void()> job) {
    calls->add("hilo " + name);
    job();
  };
  hooks.start_optional_thread = [calls](const std::string& name, std::function<void()> job) {
    calls->add("hilo " + name);
    job();
    return true;
  };
  hooks.play_tones = [calls](const std::vector<frames::Tone>& tones) {
    calls->add("tono " + std::to_string(tones.size()));
  };
  // Keeps the moved start data, so that a test can inspect the frame hub handed to the engine.
  hooks.start_engine = [calls](engine::EngineStart start) {
    calls->add("motor");
    calls->engine = std::move(start);
  };
  return hooks;
}

engine::EngineStart start_in(const BackendFixture& fixture, std::optional<std::string> presentmon) {
  engine::EngineStart start;
  start.view = fixture.view;
  start.hub = std::make_shared<frames::FrameHub>();
  start.data_dir = fixture.folder.path();
  start.presentmon_path = std::move(presentmon);
  return start;
}

TEST(BackendStart, PublishesTheRecorderAndItsSinkEndsOldSessionsAndStartsTheEngineLast) {
  // The empty hotkey keeps the test from registering a key. The duration of 90 sits in the
  // preferences, not in the configuration.
  BackendFixture fixture(Json{{"record_hotkey", ""}}, Json{{"rec_duration", 90}});
  const auto calls = std::make_shared<Calls>();
  backend_start(*fixture.backend, start_in(fixture, "C:\\tools\\PresentMon.exe"), recording_hooks(calls));

  // Guards the fixed indexes below, which would otherwise read past the end.
  ASSERT_GE(calls->lines.size(), 6u);
  // The main session is ended before the thread for the others is started.
  EXPECT_EQ(calls->lines[0], "C:\\tools\\PresentMon.exe VQControlPM");
  EXPECT_EQ(calls->lines[1], "hilo sesiones");
  EXPECT_EQ(calls->lines[2], "C:\\tools\\PresentMon.exe VQControlPM_bf6");
  EXPECT_EQ(calls->lines[3], "C:\\tools\\PresentMon.exe VQPrueba");
  EXPECT_EQ(calls->lines[4], "C:\\tools\\PresentMon.exe VQPrueba3");
  // A crash leaves the session of a game followed by its name running: the next start ends it too.
  EXPECT_NE(std::find(calls->lines.begin(), calls->lines.end(),
                      "C:\\tools\\PresentMon.exe VQControlPM_fortniteclientwin64shipping"),
            calls->lines.end());
  EXPECT_EQ(calls->lines.back(), "motor");
  ASSERT_TRUE(calls->engine);
  EXPECT_EQ(calls->engine->hub->sinks.lock()->size(), 2u);  // the recorder's, then the match store's
  ASSERT_TRUE(fixture.backend->matches.get());
  EXPECT_EQ(started_presentmon_path(), "C:\\tools\\PresentMon.exe");

  auto recorder = fixture.backend->recorder.get();
  ASSERT_TRUE(recorder);
  EXPECT_EQ(recorder->captures_max_mb, 300);
  // Only the duration was stored; delay and name are filled with their defaults.
  EXPECT_EQ(fixture.backend->last_record_request.snapshot(),
            (Json{{"duration", 90}, {"delay", 0}, {"name", ""}}));
  // An empty hotkey text registers nothing and keeps the first result.
  ASSERT_TRUE(fixture.backend->record_hotkey.get());
  EXPECT_FALSE(core::hotkey_current(fixture.backend->record_hotkey.get()));
  EXPECT_TRUE(fixture.backend->hotkey_result.lock()->ok);

  // The recorder's events sound on a thread of their own.
  recorder::notify_recorder_callback(*recorder, "start");
  // The start event plays two tones. Their line is last because the optional thread's job runs
  // before the notification returns.
  EXPECT_EQ(calls->lines.back(), "tono 2");
}

TEST(BackendStartSessions, EndsEveryLeftoverOfItsOwnNamingAndNoOtherToolsSession) {
  // A session name is built from the program's name in lower case without .exe or punctuation, so
  // FortniteClient-Win64-Shipping.exe becomes fortniteclientwin64shipping. The entry marked cod
  // adds no name of its own.
  const Json games = Json::array({
      Json{{"exe", "cod25-cod.exe"}, {"cod", true}},
      Json{{"exe", "FortniteClient-Win64-Shipping.exe"}, {"cod", false}},
      Json{{"exe", "cs2.exe"}, {"cod", false}},
  });
  // The Fortnite session differs in case from the built name and must not be listed twice.
  // VQControlPM_oldgame belongs to no listed game but has the prefix with its underscore.
  // VQControlPMx lacks the underscore, and in the last name the prefix is not at the start.
  const std::vector<std::string> running{
      "VQControlPM",         "vqcontrolpm_fortniteclientwin64shipping",
      "VQControlPM_oldgame", "VQControlPMx",
      "VQControl-Net",       "VQControlCPU",
      "PresentMon_Intt",     "FrameView_PM",
      "MyVQControlPM_game",
  };
  // The fixed names come first, then those of the games, then the extra ones found running. Plain
  // VQControlPM is absent, as backend_start ends it separately.
  EXPECT_EQ(leftover_own_sessions(games, running),
            (std::vector<std::string>{"VQControlPM_bf6", "VQPrueba", "VQPrueba3",
                                      "VQControlPM_fortniteclientwin64shipping", "VQControlPM_cs2",
                                      "VQControlPM_oldgame"}));
  EXPECT_EQ(leftover_own_sessions(Json::array(), {}),
            (std::vector<std::string>{"VQControlPM_bf6", "VQPrueba", "VQPrueba3"}));
}

TEST(BackendStart, ListsTheRunningSessionsOffTheStartUpThread) {
  BackendFixture fixture(
      Json{{"record_hotkey", ""}, {"games", Json::array({Json{{"exe", "cod25-cod.exe"}, {"main", true}}})}});
  const auto calls = std::make_shared<Calls>();
  BackendStartHooks hooks = recording_hooks(calls);
  // Stands in for the system's list: one session with the program's own prefix, one from another
  // tool.
  hooks.list_trace_sessions = [calls] {
    calls->add("lista");
    return std::vector<std::string>{"VQControlPM_arena", "CapFrameX"};
  };
  backend_start(*fixture.backend, start_in(fixture, "PM.exe"), hooks);
  const std::vector<std::string>& lines = calls->lines;
  const auto at = [&lines](const std::string& line) { return std::find(lines.begin(), lines.end(), line); };
  ASSERT_NE(at("lista"), lines.end());
  // A missing line would give end(), so this also fails if the thread was never started. The
  // listing has to come from inside the thread's job.
  EXPECT_LT(at("hilo sesiones"), at("lista"));
  EXPECT_NE(at("PM.exe VQControlPM_arena"), lines.end());
  EXPECT_EQ(at("PM.exe CapFrameX"), lines.end());
}

TEST(BackendStart, WithoutPresentMonNoSessionIsTouchedAndSilentRecordingsStaySilent) {
  BackendFixture fixture(Json{{"record_beep", false}, {"record_hotkey", ""}});
  const auto calls = std::make_shared<Calls>();
  backend_start(*fixture.backend, start_in(fixture, std::nullopt), recording_hooks(calls));
  recorder::notify_recorder_callback(*fixture.backend->recorder.get(), "stop");
  // The whole list is compared: without a PresentMon path not even the session thread starts, and
  // with the beep off the stop event starts none either.
  EXPECT_EQ(calls->lines, std::vector<std::string>{"motor"});
}

// The beep is no thread the program needs: one the system refuses is only a silent recording, which
// starts and is saved all the same, and the program goes on.
TEST(BackendStart, ABeepThatCannotSoundLeavesTheRecordingAndTheProgramGoing) {
  BackendFixture fixture(Json{{"record_hotkey", ""}});
  const auto calls = std::make_shared<Calls>();
  BackendStartHooks hooks = recording_hooks(calls);
  // Drops the job and marks the name, so a beep sent through the required kind of thread would
  // show up as "necesario".
  hooks.start_thread = [calls](std::string name, std::function<void()>) { calls->add("necesario " + name); };
  hooks.start_optional_thread = [calls](const std::string& name, std::function<void()>) {
    calls->add("sin " + name);
    // False reports that the thread could not be started; the beep's job is never run.
    return false;
  };
  backend_start(*fixture.backend, start_in(fixture, std::nullopt), hooks);
  recorder::Recorder& recorder = *fixture.backend->recorder.get();
  recorder::notify_recorder_callback(recorder, "start");
  recorder::Recording recording;
  recording.start_time = 1.8e9;
  EXPECT_EQ(recorder::stop_recording(recorder, std::move(recording), true)["ok"], true);
  // One refused beep comes from the start event above and one from stop_recording, which still
  // answered ok.
  EXPECT_EQ(calls->lines, (std::vector<std::string>{"motor", "sin pitido", "sin pitido"}));
}

TEST(BackendStart, AStoredF11BecomesCtrl0WithANoticeUnlessTheUserChoseIt) {
  // The stored F11 hides the configured key until the start replaces it, and the replacement is
  // written back to the preferences.
  BackendFixture fixture(Json{{"record_hotkey", "Ctrl+0"}}, Json{{"record_hotkey", " f11 "}});
  backend_start(*fixture.backend, start_in(fixture, std::nullopt), {});
  EXPECT_EQ(fixture.view->preferences.snapshot()["record_hotkey"], "Ctrl+0");
  const auto events = common::take_live_events(*fixture.view);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].text, kF11FixedText);
  EXPECT_EQ(core::hotkey_current(fixture.backend->record_hotkey.get()), "Ctrl+0");
  (void)core::hotkey_set(fixture.backend->record_hotkey.get(), "");

  // The hk_f11_ok mark keeps F11 registered, and no notice is queued.
  BackendFixture chosen(Json::object(), Json{{"record_hotkey", "F11"}, {"hk_f11_ok", true}});
  backend_start(*chosen.backend, start_in(chosen, std::nullopt), {});
  EXPECT_EQ(core::hotkey_current(chosen.backend->record_hotkey.get()), "F11");
  EXPECT_TRUE(common::take_live_events(*chosen.view).empty());
  (void)core::hotkey_set(chosen.backend->record_hotkey.get(), "");
}

TEST(BackendStart, AHotkeyOfAnotherKindInThePreferencesHidesTheConfiguredOne) {
  // The number 5 is no usable hotkey, but its presence is enough to keep Ctrl+9 from being used,
  // so no key is registered.
  BackendFixture fixture(Json{{"record_hotkey", "Ctrl+9"}}, Json{{"record_hotkey", 5}});
  backend_start(*fixture.backend, start_in(fixture, std::nullopt), {});
  EXPECT_FALSE(core::hotkey_current(fixture.backend->record_hotkey.get()));
}

}  // namespace
}  // namespace vq::app
