// Services paused while the game runs come back after the game, and after a crash at the next start.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "base/json_lookup.h"
#include "eventually.h"
#include "test_pc.h"
#include "tweaks/slim_pause.h"

namespace vq::tweaks {
namespace {

using base::Json;
using test::Service;

// Drives the service pause against a test PC seeded from this table, then compares what the
// machine holds before, during and after. The pause writes what it changed to a JSON file through
// SlimState; resuming, whether at game exit or at the next start, works from that record. Starting
// and ending a game do work that the test has to wait for, while pause_services_now and
// repair_leftover_changes are checked as soon as they return. In each row the running flag is
// followed by the start type and, where given, the delayed-start value.
const std::vector<Service> kServices{
    {"wuauserv", "Windows Update", "C:\\Windows\\system32\\svchost.exe -k netsvcs", true, 3},
    {"BITS", "BITS", "C:\\Windows\\system32\\svchost.exe -k netsvcs", false, 3},
    {"WSearch", "Windows Search", "C:\\Windows\\system32\\SearchIndexer.exe", true, 2, 1},
    {"SysMain", "SysMain", "C:\\Windows\\system32\\svchost.exe -k sysmain", true, 2, 0},
    {"Spooler", "Cola de impresión", "C:\\Windows\\System32\\spoolsv.exe", false, 2, 0},
    {"DiagTrack", "Telemetría", "C:\\Windows\\System32\\svchost.exe -k utcsvc", true, 4},
    {"UsoSvc", "Orquestador", "C:\\Windows\\system32\\svchost.exe -k netsvcs", true, 2, 1},
};

// Drops the result of the wait, so a condition that never came true shows up in the expectations
// after the call.
void wait_until(const std::function<bool()>& done) { (void)vq::test::eventually(done); }

class PauseOnPc : public ::testing::Test {
 protected:
  void SetUp() override {
    test::set_up_pc(kServices, {});
    file_ = test::fresh_folder("pause") / "windows_ligero.json";
    state_ = std::make_unique<SlimState>(file_);
  }
  std::filesystem::path file_;
  // Held by pointer so that a test can destroy the state halfway and open another one on the same
  // file_.
  std::unique_ptr<SlimState> state_;
};

TEST_F(PauseOnPc, ServicesPausedAtGameStartComeBackAtGameExit) {
  const Json before = test::read_pc(kServices);
  auto view = std::make_shared<common::LiveView>(test::fresh_folder("pause-view") / "ajustes.json");
  int closed = 0;
  // The hooks are not tied to any state object and this one refers to a local counter, so they are
  // cleared before the test returns.
  set_play_hooks(PlayHooks{[&closed](bool) { ++closed; }, nullptr, nullptr});

  // A status read before the game is not served as the services' state once they pause or come back.
  *state_->status_cache.lock() = Json::object();
  slim_pause_start(*state_, view);
  // Counts on the flag being up by the time slim_pause_start returns; otherwise this wait would
  // end before any service was touched.
  wait_until([this] { return !state_->pausing_flag.load(); });
  EXPECT_FALSE(state_->status_cache.lock()->has_value());
  const Json paused = test::read_pc(kServices);
  const std::string key(kServicesKey);
  // Registry values read as [value, type]: the first 4 is the disabled start type, the second is
  // REG_DWORD. Spooler's [2, 4] is therefore start type 2, unchanged.
  EXPECT_EQ(paused[key + "SysMain\\Start"], Json::array({4, 4}));
  EXPECT_EQ(paused[key + "wuauserv\\Start"], Json::array({3, 4}));  // an update service keeps its start type
  EXPECT_EQ(paused[key + "Spooler\\Start"], Json::array({2, 4}));   // not running: left alone
  const std::string store = paused["services.txt"].get<std::string>();
  EXPECT_EQ(store.find("RUNNING"), std::string::npos);  // UsoSvc too
  const Json doc = state_->doc.snapshot();
  // The five services that were running, in an order that is not the table's: UsoSvc comes before
  // DiagTrack. BITS and Spooler were already stopped, so they must not be recorded, or the resume
  // would start them.
  EXPECT_EQ(doc["paused_now"], Json::array({"wuauserv", "WSearch", "SysMain", "UsoSvc", "DiagTrack"}));
  // wuauserv was stopped but its start type stayed 3, so there is no start type to put back.
  EXPECT_FALSE(doc["paused_starts"].contains("wuauserv"));
  EXPECT_EQ(doc["paused_starts"]["WSearch"], (Json{{"start", 2}, {"delayed", 1}}));
  EXPECT_EQ(closed, 1);
  const auto events = common::take_live_events(*view);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].text,
            "Servicios en pausa mientras juegas: wuauserv, WSearch, SysMain, UsoSvc, DiagTrack");

  *state_->status_cache.lock() = Json::object();
  slim_game_closed(*state_);
  // The emptied list is the sign that the resume is over, so the services must be back before it
  // is cleared for the comparison below to hold.
  wait_until([this] { return state_->doc.snapshot()["paused_now"].empty(); });
  EXPECT_FALSE(state_->status_cache.lock()->has_value());
  EXPECT_EQ(test::read_pc(kServices), before);  // a disabled service that ran comes back disabled and running
  set_play_hooks({});
}

// The record stays on disk while services are paused: after a kill, the next start resumes them.
TEST_F(PauseOnPc, AKilledRunIsPutBackAtTheNextStart) {
  const Json before = test::read_pc(kServices);
  // The increment makes this the current generation, which the direct call needs in order to pause
  // anything.
  const std::uint64_t generation = ++state_->pause_generation;
  EXPECT_EQ(pause_services_now(*state_, generation).size(), 5u);
  // No game exit is reported before the state goes away, so the services stay paused and only the
  // file knows about them.
  state_.reset();

  SlimState next_run(file_);
  repair_leftover_changes(next_run);
  EXPECT_EQ(test::read_pc(kServices), before);
  EXPECT_EQ(next_run.doc.snapshot()["paused_now"], Json::array());
  // Opened from disk once more, because next_run could have cleared the record in memory alone.
  const SlimState reread(file_);
  EXPECT_EQ(reread.doc.snapshot()["paused_starts"], Json::object());
}

TEST_F(PauseOnPc, PauseOffStillClosesAppsAndAGameExitEndsAPauseRun) {
  (void)api_slim_pause(*state_, Json{{"on", false}});
  int closed = 0;
  set_play_hooks(PlayHooks{[&closed](bool) { ++closed; }, nullptr, nullptr});
  slim_pause_start(*state_, nullptr);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(state_->pausing_flag.load());
  (void)api_slim_pause(*state_, Json{{"close_on", false}});
  slim_pause_start(*state_, nullptr);
  EXPECT_EQ(closed, 1);
  set_play_hooks({});

  // A run whose generation has moved on pauses nothing.
  const std::uint64_t generation = ++state_->pause_generation;
  // With the first increment giving n, the current generation is now n + 1, so the call made with
  // n must return an empty list.
  ++state_->pause_generation;
  EXPECT_TRUE(pause_services_now(*state_, generation).empty());
}

TEST(RepairUpdateOrchestrator, OnlyWhenWindowsUpdateItselfIsNotDisabled) {
  struct Case {
    int update_start;
    Json orchestrator_after;
  };
  // UsoSvc starts disabled (4) in both cases. With wuauserv at 3 it goes back to automatic, [2,
  // 4]; with wuauserv at 4 updates are off as a whole and it stays [4, 4].
  const Case cases[] = {{3, Json::array({2, 4})}, {4, Json::array({4, 4})}};
  for (const Case& c : cases) {
    const std::vector<Service> services{{"UsoSvc", "Orquestador", "C:\\x.exe", false, 4},
                                        {"wuauserv", "Windows Update", "C:\\y.exe", false, c.update_start}};
    test::set_up_pc(services, {});
    // A new folder means no record of paused services, so the change comes from the repair itself
    // and not from a resume.
    SlimState state(test::fresh_folder("repair") / "windows_ligero.json");
    repair_leftover_changes(state);
    EXPECT_EQ(test::read_pc(services)[std::string(kServicesKey) + "UsoSvc\\Start"], c.orchestrator_after)
        << c.update_start;
  }
}

}  // namespace
}  // namespace vq::tweaks
