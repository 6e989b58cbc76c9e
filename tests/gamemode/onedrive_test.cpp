/*
 * Covers OneDrive's return after a game: the decision onedrive_return makes from a record and a
 * process list, the record's way to disk and back, and a real reopening with a renamed notepad.
 * The decision weighs name, pid and creation time together, since a pid alone may belong to a
 * later process. Whether OneDrive was closed is also remembered in the program itself, and
 * onedrive_was_closed reports it without being given a folder.
 */
#include "gamemode/onedrive.h"

#include <gtest/gtest.h>

#include <thread>

#include "base/json.h"
#include "base/unicode.h"
#include "core/own_process.h"
#include "core/processes.h"
#include "core/state_files.h"
#include "eventually.h"
#include "gamemode/reopening.h"
#include "sys/program_start.h"
#include "test_folder.h"

namespace vq::gamemode {
namespace {

using namespace std::chrono_literals;

core::ProcInfo started(std::uint32_t pid, const char* name, std::int64_t create) {
  core::ProcInfo info;
  info.pid = pid;
  info.name = name;
  info.create_time = create;
  return info;
}

// OneDrive comes back once the process recorded has ended, unless another copy of it runs; a record of
// an earlier version names no process and goes by name alone.
TEST(OneDrive, ReopeningWaitsForTheRecordedProcessAndSkipsAnotherCopy) {
  const ClosedApp recorded{"OneDrive.exe", "C:\\OneDrive\\OneDrive.exe", 40, 400};
  // Zero for pid and creation time stands for a record that names no process.
  const ClosedApp earlier{"OneDrive.exe", "C:\\OneDrive\\OneDrive.exe", 0, 0};
  const core::ProcInfo idle = started(0, "System Idle Process", 0);
  struct Case {
    const char* what;
    // A reference, so recorded and earlier have to outlive the table of cases.
    const ClosedApp& record;
    std::vector<core::ProcInfo> running;
    OneDriveReturn expected;
  };
  // Only pid 40 created at 400 is the recorded process, and while it lives the answer is to wait.
  // Pid 41 created at 410 is someone else's copy, so nothing is started. Pid 40 created at 900
  // under another name means that the recorded process has ended and its number was given out
  // again.
  const std::vector<Case> cases{
      {"ended, nothing of it runs", recorded, {idle, started(7, "explorer.exe", 1)}, OneDriveReturn::start},
      {"the recorded copy still ending",
       recorded,
       {started(40, "onedrive.exe", 400)},
       OneDriveReturn::still_open},
      {"another copy runs", recorded, {started(41, "OneDrive.exe", 410)}, OneDriveReturn::already_running},
      {"its sync service runs",
       recorded,
       {started(42, "OneDrive.Sync.Service.exe", 5)},
       OneDriveReturn::already_running},
      {"its id taken by a later process", recorded, {started(40, "notepad.exe", 900)}, OneDriveReturn::start},
      {"an earlier record, nothing of it runs", earlier, {idle}, OneDriveReturn::start},
      {"an earlier record, a copy runs",
       earlier,
       {idle, started(40, "OneDrive.exe", 400)},
       OneDriveReturn::already_running},
  };
  for (const Case& c : cases) EXPECT_EQ(onedrive_return(c.record, c.running), c.expected) << c.what;
}

TEST(OneDrive, TheRecordHoldsTheProcessAndAnEarlierOneReadsWithout) {
  const auto folder =
      test::fresh_test_folder("vq-onedrive-record-" + std::to_string(core::current_process_id()));
  ASSERT_TRUE(record_onedrive_closed(folder, {"OneDrive.exe", "C:\\OneDrive\\OneDrive.exe", 40, 400}));
  EXPECT_TRUE(onedrive_was_closed());
  const auto written = core::read_json_file(folder / kOneDriveStateFile);
  ASSERT_TRUE(written);
  // The whole object is compared, so an extra key would fail as well. The name is not stored; it
  // is taken from the path when the record is read, as the check on the earlier record shows.
  EXPECT_EQ(*written, (base::Json{{"exe", "C:\\OneDrive\\OneDrive.exe"}, {"pid", 40}, {"create", 400}}));
  std::filesystem::remove_all(folder);

  const ClosedApp earlier = onedrive_record_from(base::Json{{"exe", "C:\\OneDrive\\OneDrive.exe"}});
  EXPECT_EQ(earlier.name, "OneDrive.exe");
  EXPECT_EQ(earlier.pid, 0U);
  // A file holding something other than an object gives an empty record instead of an error.
  EXPECT_TRUE(onedrive_record_from(base::Json::array()).exe.empty());
}

// Wine's own notepad under OneDrive's name, started and recorded as closed for the game.
class OneDriveReopen : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = test::fresh_test_folder("vq-onedrive-" + std::to_string(core::current_process_id()));
    exe_ = folder_ / "OneDrive.exe";
    // The copy's file name becomes its process name, which is what running() and the reopening go
    // by. copy_file fails if the target exists, so the folder has to be fresh.
    std::filesystem::copy_file("C:\\windows\\system32\\notepad.exe", exe_);
  }
  void TearDown() override {
    // This also ends the copy started by the reopening; Windows does not delete an executable that
    // is still running, so the folder could not be removed otherwise.
    for (const auto& process : running()) core::kill_process(process.pid);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  static std::vector<core::ProcInfo> running() {
    std::vector<core::ProcInfo> found;
    for (const auto& process : core::list_processes_detailed())
      if (base::ascii_iequals(process.name, "OneDrive.exe")) found.push_back(process);
    return found;
  }
  std::filesystem::path folder_;
  std::filesystem::path exe_;
};

// The program killed just after asking OneDrive to close: at the next start the old copy may still be
// ending. It is started again once that copy has gone, not taken for a copy the player runs.
TEST_F(OneDriveReopen, ACopyStillEndingComesBackOnceItEnds) {
  const auto pid = sys::start_detached_program(exe_, folder_);
  ASSERT_TRUE(pid.has_value());
  std::vector<core::ProcInfo> now;
  // The new process may take a moment to appear in the list. Waiting for exactly one match also
  // ensures that now[0] below is the process just started, with its real creation time.
  ASSERT_TRUE(test::eventually([&] {
    now = running();
    return now.size() == 1 && now[0].pid == *pid;
  }));
  const base::Json record{{"exe", exe_.string()}, {"pid", now[0].pid}, {"create", now[0].create_time}};
  // Written straight to disk, as a killed run would leave it, without going through
  // record_onedrive_closed.
  ASSERT_FALSE(core::write_json_atomic(folder_ / kOneDriveStateFile, record));

  onedrive_reopen(folder_);
  EXPECT_FALSE(onedrive_was_closed());
  // The old copy stays alive for a while after the reopening has begun, so the reopening has to
  // meet it and wait. Killing it at once could let the test pass without that case ever arising.
  std::this_thread::sleep_for(1500ms);
  core::kill_process(*pid);
  EXPECT_TRUE(wait_for_reopen(30s));
  EXPECT_FALSE(std::filesystem::exists(folder_ / kOneDriveStateFile));
  // One process with a different pid proves that a new copy was started and that only one was.
  EXPECT_TRUE(test::eventually([&] {
    now = running();
    return now.size() == 1 && now[0].pid != *pid;
  }));
}

}  // namespace
}  // namespace vq::gamemode
