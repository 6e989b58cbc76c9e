/*
 * Checks LiveView, the state that one thread fills with snapshots while others read it. Publishing
 * replaces the snapshot whole, and a poll returns the latest one and records its own time and tab.
 * Events are queued until taken, the current game is set or cleared, and the preferences are
 * written to disk on request. Publishing and polling may happen on different threads at once,
 * which the thread test exercises.
 */
#include "common/live_view.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "base/json.h"

#ifdef _WIN32
#include "core/state_files.h"
#endif

namespace vq::common {
namespace {

using base::Json;

TEST(LiveView, APollBeforeTheFirstTickAnswersAnEmptyObject) {
  LiveView view("ajustes.json");
  EXPECT_EQ(poll_live_snapshot(view, std::nullopt, 5.0), Json::object());
  EXPECT_FALSE(is_game_running(view));
  EXPECT_EQ(view.last_poll.snapshot().time, 5.0);
}

TEST(LiveView, APollRecordsItsTimeAndTabAndAMissingTabClearsIt) {
  LiveView view("ajustes.json");
  publish_snapshot(view, Json{{"idle", true}});
  EXPECT_EQ(poll_live_snapshot(view, "live", 10.0), (Json{{"idle", true}}));
  EXPECT_EQ(view.last_poll.snapshot().tab, "live");

  // nullopt overwrites the earlier tab, so a poll without one does not inherit live from the poll
  // before.
  poll_live_snapshot(view, std::nullopt, 11.0);
  EXPECT_EQ(view.last_poll.snapshot().time, 11.0);
  EXPECT_FALSE(view.last_poll.snapshot().tab.has_value());

  poll_live_snapshot(view, "live", 12.0);
  EXPECT_EQ(view.last_poll.snapshot().tab, "live");

  const double before = view.last_poll.snapshot().time;
  poll_live_snapshot(view, std::nullopt);  // the system clock: a Unix time, far past the fixed ones
  // before is 12.0, so the check asks for more than 1000000012 seconds, which a system clock set
  // to the present passes easily.
  EXPECT_GT(view.last_poll.snapshot().time, before + 1e9);
}

TEST(LiveView, TheGameRunsOnlyWhenItsRunningFlagIsTrueItself) {
  // A running value of 1 or "true" does not count, and game may be missing, not an object, or
  // wrapped in a list; none of these may throw.
  const std::pair<Json, bool> cases[] = {
      {Json{{"game", {{"running", true}}}}, true},
      {Json{{"game", {{"running", false}}}}, false},
      {Json{{"game", {{"running", 1}}}}, false},
      {Json{{"game", {{"running", "true"}}}}, false},
      {Json{{"game", Json::object()}}, false},
      {Json{{"game", true}}, false},
      {Json{{"fps", {{"active", true}}}}, false},
      {Json::array({Json{{"game", {{"running", true}}}}}), false},
  };
  LiveView view("ajustes.json");
  for (const auto& [snapshot, running] : cases) {
    publish_snapshot(view, snapshot);
    EXPECT_EQ(is_game_running(view), running) << base::json_compact(snapshot);
  }
}

TEST(LiveView, TheNextTickReplacesTheShortFormWhole) {
  LiveView view("ajustes.json");
  publish_snapshot(view, Json{{"idle", true}, {"max_hz", nullptr}, {"game", {{"running", false}}}});
  publish_snapshot(view,
                   Json{{"cpu", Json::object()}, {"game", {{"running", true}}}, {"fps", {{"active", true}}}});
  const Json polled = poll_live_snapshot(view, "live", 1.0);
  EXPECT_FALSE(polled.contains("idle"));
  EXPECT_EQ(polled.begin().key(), "cpu");
  EXPECT_TRUE(is_game_running(view));
}

TEST(LiveView, EventsAreTakenAllAtOnceAndTheGameRecordIsReplacedOrCleared) {
  LiveView view("ajustes.json");
  push_live_event(view, {"info", "info", "Servicios en pausa mientras juegas: 2"});
  push_live_event(view, {"info", "warn", "otro"});
  const auto events = take_live_events(view);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].text, "Servicios en pausa mientras juegas: 2");
  EXPECT_TRUE(take_live_events(view).empty());

  set_current_game(view,
                   CurrentGame{"C:/juegos/cod25-cod.exe", 42, Json{{"name", "cod25-cod.exe"}, {"pid", 42}}});
  // The guard returned by lock() is a temporary that ends with the statement, so it is not held
  // when the record is replaced next.
  EXPECT_EQ(view.current_game.lock()->value().pid, 42u);
  set_current_game(view, std::nullopt);
  EXPECT_FALSE(view.current_game.lock()->has_value());
}

TEST(LiveView, PollsAndPublishesFromManyThreadsSeeWholeSnapshots) {
  LiveView view("ajustes.json");
  std::thread engine([&view] {
    for (int i = 0; i < 2000; ++i)
      publish_snapshot(view, Json{{"game", {{"running", i % 2 == 0}}}, {"tick", i}});
  });
  for (int i = 0; i < 2000; ++i) {
    const Json polled = poll_live_snapshot(view, "live", i);
    // A poll can come before the first publish and then gets the empty object; after that, tick
    // must be there, since game and tick are published together.
    if (!polled.empty()) {
      EXPECT_TRUE(polled.contains("tick"));
    }
    (void)is_game_running(view);
  }
  // The thread holds a reference to view, so it has to end before view goes out of scope.
  engine.join();
}

#ifdef _WIN32
TEST(LiveView, SavingWritesThePreferencesAndReportsAFailedWrite) {
  const auto folder = std::filesystem::temp_directory_path() / "vq_live_view_save";
  std::filesystem::remove_all(folder);
  LiveView view(folder / "ajustes.json", Json{{"alert_beep", true}, {"rec_delay", 3}});
  // The folder was just removed, so a successful save also has to create it; a true result means
  // failure.
  EXPECT_FALSE(save_settings(view));
  EXPECT_EQ(core::read_json_file(folder / "ajustes.json"), view.preferences.snapshot());

  // A folder where the file should be: the write fails, the store and the folder stay.
  LiveView blocked(folder / "blocked", Json{{"theme", "dark"}});
  std::filesystem::create_directories(folder / "blocked" / "inside");
  EXPECT_TRUE(save_settings(blocked));
  EXPECT_EQ(blocked.preferences.snapshot(), (Json{{"theme", "dark"}}));
  EXPECT_TRUE(std::filesystem::is_directory(folder / "blocked" / "inside"));
  std::filesystem::remove_all(folder);
}
#endif

}  // namespace
}  // namespace vq::common
