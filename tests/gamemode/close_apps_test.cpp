#include "gamemode/close_apps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <thread>

#include "base/unicode.h"
#include "core/desktop.h"
#include "core/own_process.h"
#include "core/processes.h"
#include "core/state_files.h"
#include "eventually.h"
#include "gamemode/closed_apps.h"
#include "gamemode/play_apps.h"
#include "gamemode/reopening.h"
#include "sleeper.h"
#include "sys/program_start.h"
#include "test_folder.h"

namespace vq::gamemode {
namespace {

using namespace std::chrono_literals;

// Wine's own notepad under a name of its own, so that nothing else is mistaken for it.
std::filesystem::path notes_copy(const std::filesystem::path& folder) {
  const auto notes = folder / "vqnotes.exe";
  std::filesystem::copy_file("C:\\windows\\system32\\notepad.exe", notes);
  return notes;
}

std::vector<core::ProcInfo> notes_running() {
  std::vector<core::ProcInfo> found;
  for (const auto& process : core::list_processes_detailed())
    if (base::ascii_iequals(process.name, "vqnotes.exe")) found.push_back(process);
  return found;
}

void end_notes() {
  for (const auto& process : notes_running()) core::kill_process(process.pid);
}

class CloseApps : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = test::fresh_test_folder("vq-close-" + std::to_string(core::current_process_id()));
  }
  void TearDown() override {
    end_notes();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  // The notes app started and written into the record of apps closed for the game as the one copy
  // that runs, as a game's start records it; its process id, or none when it did not start.
  std::optional<std::uint32_t> start_recorded_notes() {
    const auto notes = notes_copy(folder_);
    const auto pid = sys::start_detached_program(notes, folder_);
    if (!pid) return std::nullopt;
    std::vector<core::ProcInfo> running;
    if (!test::eventually([&] {
          running = notes_running();
          return running.size() == 1 && running[0].pid == *pid;
        }))
      return std::nullopt;
    ClosedRecord record;
    record.apps.push_back({"vqnotes.exe", notes.string(), running[0].pid, running[0].create_time});
    if (core::write_json_atomic(folder_ / kClosedAppsFile, closed_record_json(record))) return std::nullopt;
    return pid;
  }
  void mark_to_close(std::string_view exe) {
    base::Json choices = base::Json::object();
    ASSERT_TRUE(edit_play_apps(choices, base::Json{{"add", exe}}).ok);
    ASSERT_TRUE(
        edit_play_apps(choices, base::Json{{"id", "custom:" + base::ascii_lower(exe)}, {"close", true}}).ok);
    ASSERT_FALSE(core::write_json_atomic(folder_ / kPlayAppsFile, choices));
  }
  std::filesystem::path folder_;
};

TEST_F(CloseApps, AWindowlessAppIsRecordedThenEndedAndAKeptOneStays) {
  const Sleeper kept;
  mark_to_close("vq_gamemode_tests.exe");
  close_listed_apps(folder_, {"vq_gamemode_tests.exe"});
  EXPECT_TRUE(core::is_process_alive(kept.pid()));
  EXPECT_FALSE(std::filesystem::exists(folder_ / kClosedAppsFile));

  const Sleeper closed;
  close_listed_apps(folder_, {});
  EXPECT_FALSE(core::is_process_alive(closed.pid()));
  EXPECT_TRUE(core::is_process_alive(core::current_process_id()));  // never this program itself
  const auto record = closed_record_from(*core::read_json_file(folder_ / kClosedAppsFile));
  ASSERT_FALSE(record.apps.empty());
  bool found = false;
  for (const auto& app : record.apps) found |= app.pid == closed.pid() && app.create == closed.create();
  EXPECT_TRUE(found);
}

TEST_F(CloseApps, AWindowIsAskedToCloseAndAnAppThatKeepsItOpenIsLeftOpenButRecorded) {
  const Sleeper closes("closes");
  const Sleeper stays("stays");
  ASSERT_NE(closes.pid(), 0U);
  ASSERT_NE(stays.pid(), 0U);
  ASSERT_TRUE(test::eventually([&] {
    const auto windowed = core::titled_window_pids();
    return windowed.contains(closes.pid()) && windowed.contains(stays.pid());
  }));
  // Neither is in front: the one in front would be left alone for that reason alone.
  ASSERT_NE(core::foreground_pid(), std::optional(stays.pid()));
  ASSERT_NE(core::foreground_pid(), std::optional(closes.pid()));
  mark_to_close("vq_gamemode_tests.exe");
  close_listed_apps(folder_, {});

  EXPECT_FALSE(core::is_process_alive(closes.pid()));
  EXPECT_TRUE(core::is_process_alive(stays.pid()));  // its unsaved work is not thrown away
  const auto record = closed_record_from(*core::read_json_file(folder_ / kClosedAppsFile));
  const auto recorded = [&](std::uint32_t pid) {
    return std::any_of(record.apps.begin(), record.apps.end(),
                       [&](const ClosedApp& app) { return app.pid == pid; });
  };
  EXPECT_TRUE(recorded(closes.pid()));
  // It may still end once its work is saved, and then it comes back after the game; while it runs the
  // reopening passes over it.
  EXPECT_TRUE(recorded(stays.pid()));
}

TEST_F(CloseApps, ReopeningTakesTheRecordAndStartsTheAppAgain) {
  const auto notes = notes_copy(folder_);
  ClosedRecord record;
  record.apps.push_back({"vqnotes.exe", notes.string(), 1, 1});
  ASSERT_FALSE(core::write_json_atomic(folder_ / kClosedAppsFile, closed_record_json(record)));

  closeapps_reopen(folder_);
  closeapps_reopen(folder_);  // a second call while the first runs starts nothing more
  EXPECT_TRUE(wait_for_reopen(20s));
  EXPECT_FALSE(std::filesystem::exists(folder_ / kClosedAppsFile));
  EXPECT_TRUE(test::eventually([] {
    for (const auto& entry : core::list_processes())
      if (base::ascii_iequals(entry.name, "vqnotes.exe")) return true;
    return false;
  }));
  int copies = 0;
  for (const auto& entry : core::list_processes())
    copies += base::ascii_iequals(entry.name, "vqnotes.exe") ? 1 : 0;
  EXPECT_EQ(copies, 1);
  for (const auto& entry : core::list_processes()) {
    if (base::ascii_iequals(entry.name, "vqnotes.exe")) core::kill_process(entry.pid);
  }

  closeapps_reopen(folder_);  // no record: nothing to do
  EXPECT_TRUE(wait_for_reopen(1s));
}

// The program killed just after asking an app to close: at the next start the old copy may still be
// ending. The reopening waits for it and starts the app once it has gone.
TEST_F(CloseApps, AnAppWhoseRecordedCopyIsStillEndingComesBackOnceItEnds) {
  const auto old_pid = start_recorded_notes();
  ASSERT_TRUE(old_pid.has_value());

  closeapps_reopen(folder_);
  std::this_thread::sleep_for(1500ms);
  core::kill_process(*old_pid);
  EXPECT_TRUE(wait_for_reopen(20s));
  EXPECT_FALSE(std::filesystem::exists(folder_ / kClosedAppsFile));
  EXPECT_TRUE(test::eventually([&] {
    const auto now = notes_running();
    return now.size() == 1 && now[0].pid != *old_pid;
  }));
}

// A copy that never ends (it kept unsaved work open through the game) is open: it leaves the record,
// so that closing it later does not make a later reopening start it.
TEST_F(CloseApps, AnAppWhoseRecordedCopyNeverEndedLeavesTheRecord) {
  const auto pid = start_recorded_notes();
  ASSERT_TRUE(pid.has_value());

  closeapps_reopen(folder_);
  EXPECT_TRUE(wait_for_reopen(30s));
  EXPECT_EQ(notes_running().size(), 1U);
  EXPECT_FALSE(std::filesystem::exists(folder_ / kClosedAppsFile));

  // The player closes it; the next game's end has nothing of it to bring back.
  core::kill_process(*pid);
  ASSERT_TRUE(test::eventually([] { return notes_running().empty(); }));
  closeapps_reopen(folder_);
  EXPECT_TRUE(wait_for_reopen(30s));
  std::this_thread::sleep_for(1500ms);
  EXPECT_TRUE(notes_running().empty());
}

}  // namespace
}  // namespace vq::gamemode
