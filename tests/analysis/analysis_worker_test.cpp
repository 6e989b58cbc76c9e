/*
 * Drives the analysis worker through passes scripted by the tests. A run is claimed with
 * try_begin_analysis and then carried out by run_analysis on the test's own thread, or both are
 * left to start_analysis_worker, which uses another thread. A claim made while a run is going
 * returns false and leaves a rerun request on the back end's worker state. The tests count passes,
 * look at that state and read the Spanish revision log, where a pass is named by its duration and
 * its place in the run.
 */
#include "analysis/analysis_worker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "analysis_fixture.h"
#include "eventually.h"

namespace vq::analysis {
namespace {

using testing::AnalysisFixture;

// Each pass takes `pass_secs` on the setup's clock and may ask for more passes while it runs.
struct ScriptedPasses {
  // The clock hook keeps a pointer to this object, so it must stay where it was built, and no run
  // may use the fixture's setup once the script is gone.
  explicit ScriptedPasses(AnalysisFixture& owner, double secs) : fixture(owner), pass_secs(secs) {
    fixture.setup.monotonic_secs = [this] { return clock; };
  }
  std::function<void(common::Backend&, const AnalysisSetup&)> pass() {
    return [this](common::Backend& backend, const AnalysisSetup&) {
      ++passes;
      // The counter has already gone up, so pass 1 reads entry 0. Passes beyond the end of the
      // list ask for nothing, which lets a run come to an end.
      const int asks = passes <= static_cast<int>(requests_during.size()) ? requests_during[passes - 1] : 0;
      for (int i = 0; i < asks; ++i) EXPECT_FALSE(try_begin_analysis(backend));
      // Time moves only here, so the duration the worker measures is exactly pass_secs and the log
      // text can be compared to the decimal.
      clock += pass_secs;
    };
  }
  AnalysisFixture& fixture;
  double pass_secs;
  double clock = 100.0;
  int passes = 0;
  std::vector<int> requests_during;
};

TEST(AnalysisWorker, SlowPassesAndRepeatedPassesAreLogged) {
  // The slow limit has to lie above 9 and no higher than 20 for this pair to cover both branches;
  // the text looked for in the other branch is fixed at 20.0 s.
  for (const double secs : {9.0, 20.0}) {
    AnalysisFixture fixture;
    ScriptedPasses script(fixture, secs);
    ASSERT_TRUE(try_begin_analysis(*fixture.backend));
    run_analysis(*fixture.backend, fixture.setup, script.pass());
    EXPECT_EQ(script.passes, 1);
    EXPECT_FALSE(analysis_running(*fixture.backend));
    const std::string log = fixture.revision_log();
    if (secs < kSlowPassSecs) {
      EXPECT_EQ(log, "");
    } else {
      EXPECT_NE(log.find(" revisión terminada en 20.0 s (vuelta 1)\n"), std::string::npos) << log;
    }
  }
}

TEST(AnalysisWorker, RequestsDuringOnePassGiveOneMorePass) {
  AnalysisFixture fixture;
  ScriptedPasses script(fixture, 1.0);
  // The three requests fall in pass 1 and merge into a single rerun. Pass 2 has no entry and asks
  // for nothing, so the total is 2 and not 4.
  script.requests_during = {3};
  ASSERT_TRUE(try_begin_analysis(*fixture.backend));
  run_analysis(*fixture.backend, fixture.setup, script.pass());
  EXPECT_EQ(script.passes, 2);
  const std::string log = fixture.revision_log();
  EXPECT_NE(log.find("revisión terminada en 1.0 s (vuelta 2)"), std::string::npos) << log;
  // A quick first pass leaves no line; the second is logged at the same 1.0 s because it is a
  // repeat.
  EXPECT_EQ(log.find("vuelta 1"), std::string::npos) << log;
}

TEST(AnalysisWorker, ARunStopsAfterThreePassesInARow) {
  AnalysisFixture fixture;
  ScriptedPasses script(fixture, 1.0);
  script.requests_during = {1, 1, 1};
  ASSERT_TRUE(try_begin_analysis(*fixture.backend));
  run_analysis(*fixture.backend, fixture.setup, script.pass());
  EXPECT_EQ(script.passes, 3);
  EXPECT_FALSE(analysis_running(*fixture.backend));
  // The request made during pass 3 is dropped when the run stops, so it cannot leak into the next
  // run.
  EXPECT_FALSE(fixture.backend->worker.lock()->rerun);
  const std::string log = fixture.revision_log();
  const std::size_t second = log.find("(vuelta 2)");
  const std::size_t third = log.find("(vuelta 3)");
  const std::size_t stop = log.find("se pidieron más vueltas seguidas; se detiene en 3");
  ASSERT_NE(stop, std::string::npos) << log;
  // A missing text gives npos, the largest size_t, so these two comparisons also fail when the
  // line for pass 2 or pass 3 is absent.
  EXPECT_LT(second, third);
  EXPECT_LT(third, stop);
  // The next request starts a new run.
  EXPECT_TRUE(try_begin_analysis(*fixture.backend));
}

TEST(AnalysisWorker, TheWorkerRunsOnItsOwnThreadOneRunAtATime) {
  AnalysisFixture fixture;
  auto setup = std::make_shared<const AnalysisSetup>(fixture.setup);
  std::atomic<bool> release{false};
  std::atomic<int> passes{0};
  // The pass holds references to locals of this test and runs on the worker's thread, so the test
  // must wait for the run to end before it returns.
  auto pass = [&](common::Backend&, const AnalysisSetup&) {
    ++passes;
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  };
  start_analysis_worker(fixture.backend, setup, pass);
  EXPECT_TRUE(analysis_running(*fixture.backend));
  EXPECT_TRUE(fixture.backend->analysis_started.lock()->started.has_value());
  // A second start while the first runs only asks for one more pass.
  start_analysis_worker(fixture.backend, setup, pass);
  EXPECT_TRUE(fixture.backend->worker.lock()->rerun);
  // The pass is released only after the rerun flag has been checked. Released earlier, the first
  // run could finish before the second start, which would then begin a run of its own.
  release = true;
  EXPECT_TRUE(test::eventually([&] { return !analysis_running(*fixture.backend); }));
  EXPECT_EQ(passes, 2);
}

// A pass that throws (a game file the checks could not read) ends its run on its thread: the process
// goes on, the run is logged as cut short and no longer pending, and the next request runs again.
TEST(AnalysisWorker, APassThatThrowsEndsItsRunAndNotTheProcess) {
  AnalysisFixture fixture;
  auto setup = std::make_shared<const AnalysisSetup>(fixture.setup);
  std::atomic<int> passes{0};
  auto pass = [&](common::Backend&, const AnalysisSetup&) {
    // Only the first call throws, so the same pass can show afterwards that a new run completes.
    if (++passes == 1) throw std::out_of_range("stod");
  };
  ASSERT_TRUE(start_analysis_worker(fixture.backend, setup, pass));
  EXPECT_TRUE(test::eventually([&] { return !analysis_running(*fixture.backend); }));
  EXPECT_NE(fixture.revision_log().find("revisión interrumpida: stod"), std::string::npos)
      << fixture.revision_log();
  // The claim succeeds only if the failed run has given up its own; run_analysis then works on
  // this thread and brings the count to 2.
  ASSERT_TRUE(try_begin_analysis(*fixture.backend));
  run_analysis(*fixture.backend, fixture.setup, pass);
  EXPECT_EQ(passes, 2);
  EXPECT_FALSE(analysis_running(*fixture.backend));
}

}  // namespace
}  // namespace vq::analysis
