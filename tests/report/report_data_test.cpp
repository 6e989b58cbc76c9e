/*
 * Pins how gather_report_data builds its record from the callbacks in ReportSources: what it asks
 * for, how often, and how long it waits for parts still pending. A test sets the callbacks it
 * cares about and leaves the others unset, which still yields a full record. Waiting goes through
 * the sleep callback, which here just counts, so long waits pass at once and can be checked as
 * numbers. The analysis goes first through its status, then a try to begin it or a wait for the
 * worker that has it, then a second status read.
 */
#include "report/report_data.h"

#include <gtest/gtest.h>

#include <vector>

namespace vq::report {
namespace {

using base::Json;

// Sources that answer fixed replies and count the waits.
struct FakeSources {
  int sleeps = 0;
  int sysinfo_calls = 0;
  ReportSources sources;

  // The sleep callback captures this, so the object must stay where it was built: a copy would go
  // on counting in the first one.
  FakeSources() {
    // Without this flag the result is an empty object, whatever else is set.
    sources.has_backend = true;
    sources.sleep = [this](std::chrono::milliseconds) { ++sleeps; };
    sources.now_unix_secs = [] { return 1'700'000'000.5; };
  }
};

TEST(GatherReportData, HoldsEveryKeyInOrderWithEmptyStoresPresent) {
  FakeSources fake;
  fake.sources.efficiency_core_mask = [] { return std::optional<std::uint64_t>(0xFFFF0000u); };
  const Json record = gather_report_data(fake.sources);
  // The list is compared as a sequence, so a key that is added, lost or moved fails. The order is
  // not alphabetical, so the record has to keep the order of insertion.
  const std::vector<std::string> expected{
      "generated_ts", "version",  "build_date", "admin",     "game_running", "autostart", "has_ecores",
      "ecore_mask",   "checks",   "sysinfo",    "slim",      "home",         "rwc",       "playapps",
      "gsession",     "pad",      "gpuoc",      "shader",    "restorepoint", "asesor",    "history",
      "matches",      "sessions", "nettest",    "liveboost", "notif_on",     "metrics"};
  std::vector<std::string> keys;
  for (const auto& [key, value] : record.items()) keys.push_back(key);
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(record["pad"], Json::object());
  // The mask travels as text in hexadecimal. Having one at all is what sets has_ecores; without it
  // the flag is false and the mask is null.
  EXPECT_EQ(record["ecore_mask"], "0xFFFF0000");
  EXPECT_EQ(record["has_ecores"], true);
  EXPECT_DOUBLE_EQ(record["generated_ts"].get<double>(), 1'700'000'000.5);
}

TEST(GatherReportData, WithoutBackendIsEmptyAndWithoutMaskHasNone) {
  EXPECT_EQ(gather_report_data(ReportSources{}), Json::object());
  FakeSources fake;
  const Json record = gather_report_data(fake.sources);
  EXPECT_EQ(record["has_ecores"], false);
  EXPECT_TRUE(record["ecore_mask"].is_null());
}

TEST(GatherReportData, RunsTheAnalysisItselfWhenNoneExists) {
  FakeSources fake;
  bool ran = false;
  // {"never": true} says that no analysis has run yet. The status changes once run_analysis was
  // called, so the final "checks" also proves that it was read again afterwards.
  fake.sources.analysis_status = [&] {
    return ran ? Json{{"checks", Json::array({1})}} : Json{{"never", true}};
  };
  // True means the slot was free and is now the caller's, so gather_report_data has to run the
  // analysis itself.
  fake.sources.try_begin_analysis = [] { return true; };
  fake.sources.run_analysis = [&] { ran = true; };
  const Json record = gather_report_data(fake.sources);
  EXPECT_TRUE(ran);
  EXPECT_EQ(record["checks"], (Json{{"checks", Json::array({1})}}));
}

TEST(GatherReportData, WaitsForTheBusyWorkerThenReadsAgain) {
  FakeSources fake;
  // The worker reports busy three times and then done, with one sleep after each busy answer,
  // hence three sleeps.
  int running_left = 3;
  int status_calls = 0;
  fake.sources.analysis_status = [&] {
    // The first reply is pending and later ones are fresh, so a record built from the first read
    // would fail.
    return ++status_calls == 1 ? Json{{"pending", true}} : Json{{"fresh", 1}};
  };
  fake.sources.try_begin_analysis = [] { return false; };
  fake.sources.analysis_running = [&] { return running_left-- > 0; };
  const Json record = gather_report_data(fake.sources);
  EXPECT_EQ(fake.sleeps, 3);
  EXPECT_EQ(record["checks"], (Json{{"fresh", 1}}));
}

TEST(GatherReportData, PendingCountsOnlyAsTheBooleanTrue) {
  // Neither the text "true" nor the number 1 counts as pending: each reply is taken as final, with
  // one status read and no sleep.
  for (const Json& pending : {Json("true"), Json(1)}) {
    FakeSources fake;
    int status_calls = 0;
    fake.sources.analysis_status = [&] {
      ++status_calls;
      return Json{{"pending", pending}};
    };
    fake.sources.sysinfo = [&] { return Json{{"pending", pending}}; };
    gather_report_data(fake.sources);
    EXPECT_EQ(status_calls, 1);
    EXPECT_EQ(fake.sleeps, 0);
  }
}

// The record of what is known now runs no analysis and waits for nothing.
TEST(GatherReportData, WithoutWaitingItTakesEachPartOnceAsItIs) {
  FakeSources fake;
  fake.sources.wait_for_parts = false;
  bool began = false;
  fake.sources.analysis_status = [] { return Json{{"never", true}}; };
  // It would grant the analysis and note that it was asked; began staying false shows that it was
  // not asked.
  fake.sources.try_begin_analysis = [&] { return began = true; };
  // The worker looks busy for good, so any wait for it would show up in the count of sleeps.
  fake.sources.analysis_running = [] { return true; };
  fake.sources.sysinfo = [&] {
    ++fake.sysinfo_calls;
    return Json{{"pending", true}};
  };
  fake.sources.slim_status = [](bool) { return Json{{"pending", true}}; };
  const Json record = gather_report_data(fake.sources);
  EXPECT_FALSE(began);
  EXPECT_EQ(fake.sleeps, 0);
  EXPECT_EQ(fake.sysinfo_calls, 1);
  EXPECT_EQ(record["checks"], (Json{{"never", true}}));
  EXPECT_EQ(record["sysinfo"]["pending"], true);
  EXPECT_EQ(record["slim"]["pending"], true);
}

TEST(GatherReportData, StuckProfileIsAskedFortyOneTimesAndKeptPending) {
  FakeSources fake;
  fake.sources.sysinfo = [&] {
    ++fake.sysinfo_calls;
    return Json{{"pending", true}};
  };
  int slim_calls = 0;
  fake.sources.slim_status = [&](bool) {
    ++slim_calls;
    return Json{{"pending", true}};
  };
  const Json record = gather_report_data(fake.sources);
  // One first question and 40 repeats make 41 for the profile, 1 + 30 make 31 for the slim status,
  // and one sleep before each repeat makes 40 + 30 = 70. The limits keep a part that never
  // finishes from blocking the report; its last pending reply is kept.
  EXPECT_EQ(fake.sysinfo_calls, 41);
  EXPECT_EQ(slim_calls, 31);
  EXPECT_EQ(fake.sleeps, 70);
  EXPECT_EQ(record["sysinfo"]["pending"], true);
}

TEST(GatherReportData, TheFirstReadOfTheRestorePointIsWaitedFor) {
  FakeSources fake;
  int calls = 0;
  fake.sources.restore_point = [&] {
    // Calls 1 and 2 are pending and call 3 is not: two sleeps, and the third answer is the one
    // kept.
    return ++calls < 3 ? Json{{"last", nullptr}, {"pending", true}}
                       : Json{{"last", {{"when", "2026-12-29 21:00"}}}, {"pending", false}};
  };
  const Json record = gather_report_data(fake.sources);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(fake.sleeps, 2);
  EXPECT_EQ(record["restorepoint"]["last"]["when"], "2026-12-29 21:00");
}

TEST(GatherReportData, ReadsTheGameFlagOnceForEveryPartThatNeedsIt) {
  FakeSources fake;
  int reads = 0;
  // A game may start or end while the record is being built. One read handed to both parts and to
  // "game_running" keeps them from contradicting each other.
  fake.sources.is_game_running = [&] {
    ++reads;
    return true;
  };
  bool slim_flag = false, apps_flag = false;
  fake.sources.slim_status = [&](bool running) {
    slim_flag = running;
    return Json::object();
  };
  fake.sources.playapps = [&](bool running) {
    apps_flag = running;
    return Json::object();
  };
  const Json record = gather_report_data(fake.sources);
  EXPECT_EQ(reads, 1);
  EXPECT_TRUE(slim_flag && apps_flag);
  EXPECT_EQ(record["game_running"], true);
}

}  // namespace
}  // namespace vq::report
