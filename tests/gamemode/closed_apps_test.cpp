/*
 * Checks how closed apps are recorded, which processes are picked for closing and which apps are
 * started again. The processes are made up by hand, so no real one is started or ended. Results
 * are reduced to their process ids and compared as lists, so the order counts too.
 */
#include "gamemode/closed_apps.h"

#include <gtest/gtest.h>

#include "base/json.h"

namespace vq::gamemode {
namespace {

core::ProcInfo process(std::uint32_t pid, const char* name) {
  core::ProcInfo info;
  info.pid = pid;
  info.name = name;
  return info;
}

std::vector<std::uint32_t> pids(const std::vector<core::ProcInfo>& list) {
  std::vector<std::uint32_t> out;
  for (const auto& p : list) out.push_back(p.pid);
  return out;
}

TEST(ClosedApps, TheRecordReadsBackAndSkipsBrokenEntries) {
  const ClosedRecord record{{{"Dropbox.exe", "C:\\Apps\\Dropbox.exe", 40, 123}}, {"DbxSvc"}};
  const auto back = closed_record_from(*base::parse_json(base::json_compact(closed_record_json(record))));
  ASSERT_EQ(back.apps.size(), 1U);
  EXPECT_EQ(back.apps[0].exe, "C:\\Apps\\Dropbox.exe");
  EXPECT_EQ(back.apps[0].create, 123);
  EXPECT_EQ(back.services, std::vector<std::string>{"DbxSvc"});

  // Each entry lacks something needed: the first app has no path, the second an empty name, the
  // third is no object; of the services one is empty and one is a number. Nothing is left.
  const auto broken = closed_record_from(
      *base::parse_json(R"({"apps":[{"name":"a.exe"},{"name":"","exe":"x"},7],"services":["",1]})"));
  EXPECT_TRUE(broken.empty());
  EXPECT_TRUE(closed_record_from(base::Json::array()).empty());
}

TEST(ClosedApps, OnlyTheMarkedAppsCloseAndNeverAProtectedOne) {
  base::Json choices = *base::parse_json(R"({"apps":{"dropbox":{"close":true},"discord":{"close":true}}})");
  const auto apps = play_apps(choices);
  const std::vector list{process(10, "Dropbox.exe"), process(11, "Discord.exe"), process(12, "OneDrive.exe"),
                         process(13, "dropbox.exe")};
  // 11 is marked too, but its id is in the last argument, so it stays. 12 is not marked. 13
  // matches although its name is in lower case.
  EXPECT_EQ(pids(listed_close_targets(list, apps, {11})), (std::vector<std::uint32_t>{10, 13}));
}

TEST(ClosedApps, TheAggressiveModeSparesCompanionsAndUntouchedApps) {
  const auto apps = play_apps(base::Json::object());
  const std::vector list{process(0, "System Idle Process"),
                         process(20, "notepad.exe"),
                         process(21, "obs64.exe"),
                         process(22, "lghub.exe"),
                         process(23, "dropbox.exe"),
                         process(24, "worker.exe"),
                         process(25, "kept.exe")};
  // 21 and 22 stay despite their windows, and 25 because the last argument names it.
  const std::set<std::uint32_t> windowed{20, 21, 22, 25};
  // A windowed app, and a listed background app without a window; the windowless unknown stays.
  EXPECT_EQ(pids(aggressive_close_targets(list, windowed, apps, {25})), (std::vector<std::uint32_t>{20, 23}));
}

// The creation time tells a recorded process from a later one that was given the same id.
core::ProcInfo started(std::uint32_t pid, const char* name, std::int64_t create) {
  core::ProcInfo info = process(pid, name);
  info.create_time = create;
  return info;
}

std::vector<std::uint32_t> pids(const std::vector<ClosedApp>& apps) {
  std::vector<std::uint32_t> out;
  for (const auto& app : apps) out.push_back(app.pid);
  return out;
}

// An app comes back once the process recorded has ended, unless another copy of it already runs.
TEST(ClosedApps, ReopeningWaitsForTheRecordedProcessAndSkipsAnotherCopy) {
  const ClosedRecord dropbox{{{"Dropbox.exe", "C:\\Apps\\Dropbox.exe", 40, 400}}, {}};
  // Both expected lists hold ids from the record, not those of the running processes.
  struct Case {
    const char* what;
    std::vector<core::ProcInfo> running;
    std::vector<std::uint32_t> start;
    std::vector<std::uint32_t> still_open;
  };
  // The record holds id 40 created at 400. A process 40 created at 900 is therefore another one,
  // and the app counts as ended. When copies 40 and 41 both run, the recorded one decides: the app
  // is still open, not dropped as already back.
  const std::vector<Case> cases{
      {"ended, nothing of it runs", {started(7, "explorer.exe", 1)}, {40}, {}},
      {"the recorded copy still ending", {started(40, "Dropbox.exe", 400)}, {}, {40}},
      {"another copy runs already", {started(41, "dropbox.exe", 410)}, {}, {}},
      {"its id taken by a later process", {started(40, "notepad.exe", 900)}, {40}, {}},
      {"both, the recorded one ending",
       {started(40, "Dropbox.exe", 400), started(41, "Dropbox.exe", 410)},
       {},
       {40}},
  };
  for (const Case& c : cases) {
    const ReopenPlan plan = apps_to_reopen(dropbox, c.running);
    EXPECT_EQ(pids(plan.start), c.start) << c.what;
    EXPECT_EQ(pids(plan.still_open), c.still_open) << c.what;
  }

  // One start per executable path; a path with a recorded process still running is left alone whole,
  // the other app is back already.
  const ClosedRecord several{{{"a.exe", "C:\\A\\a.exe", 1, 1},
                              {"a.exe", "c:\\a\\A.EXE", 2, 2},
                              {"b.exe", "C:\\B\\b.exe", 3, 3},
                              {"c.exe", "C:\\C\\c.exe", 4, 4},
                              {"c.exe", "C:\\C\\c.exe", 5, 5}},
                             {}};
  // Ids 1 and 2 share a path but for its case, so just the first starts. b.exe runs under a new
  // id, 30, and lands in neither list. Process 5 still runs, which holds back 4 as well, since
  // they share a path.
  const ReopenPlan plan =
      apps_to_reopen(several, std::vector{started(30, "b.exe", 30), started(5, "c.exe", 5)});
  EXPECT_EQ(pids(plan.start), (std::vector<std::uint32_t>{1}));
  EXPECT_EQ(pids(plan.still_open), (std::vector<std::uint32_t>{4, 5}));
}

}  // namespace
}  // namespace vq::gamemode
