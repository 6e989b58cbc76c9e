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
  const std::set<std::uint32_t> windowed{20, 21, 22, 25};
  // A windowed app, and a listed background app without a window; the windowless unknown stays.
  EXPECT_EQ(pids(aggressive_close_targets(list, windowed, apps, {25})), (std::vector<std::uint32_t>{20, 23}));
}

TEST(ClosedApps, ReopeningSkipsWhatRunsAgainAndStartsEachPathOnce) {
  const ClosedRecord record{
      {{"a.exe", "C:\\A\\a.exe", 1, 1}, {"a.exe", "c:\\a\\A.EXE", 2, 2}, {"b.exe", "C:\\B\\b.exe", 3, 3}},
      {}};
  const auto again = apps_to_reopen(record, {"b.exe"});
  ASSERT_EQ(again.size(), 1U);
  EXPECT_EQ(again[0].pid, 1U);
}

}  // namespace
}  // namespace vq::gamemode
