#include "home/plan_apply_state.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace vq::home {
namespace {

using base::Json;

// A second change asked for while one runs, of either kind, is answered busy and never started;
// the page reads the running change and then its result.
TEST(PlanChangeRuns, RefusesASecondChangeAndKeepsTheLastResult) {
  PlanChangeRuns runs;
  EXPECT_EQ(runs.status()["apply"], (Json{{"running", false}, {"run", 0}, {"result", nullptr}}));
  EXPECT_GT(runs.status()["since"].get<std::int64_t>(), 1'700'000'000);

  bool nested_started = false;
  const Json reply = runs.run(
      PlanChangeKind::apply,
      [&] {
        const Json during = runs.status();
        EXPECT_EQ(during["apply"]["running"], true);
        EXPECT_EQ(during["apply"]["run"], 1);
        EXPECT_EQ(during["reapply"]["running"], false);
        for (const PlanChangeKind kind : {PlanChangeKind::apply, PlanChangeKind::reapply}) {
          const Json busy = runs.run(
              kind,
              [&] {
                nested_started = true;
                return Json::object();
              },
              kind == PlanChangeKind::apply ? apply_busy_reply() : reapply_busy_reply());
          EXPECT_EQ(busy["ok"], false);
          EXPECT_EQ(busy["msg"], kPlanChangeBusy);
        }
        return Json{{"ok", true}, {"msg", "Listo"}};
      },
      apply_busy_reply());

  EXPECT_FALSE(nested_started);
  EXPECT_EQ(reply["msg"], "Listo");
  const Json after = runs.status();
  EXPECT_EQ(after["apply"], (Json{{"running", false}, {"run", 1}, {"result", reply}}));
  // The refused re-apply left no trace.
  EXPECT_EQ(after["reapply"], (Json{{"running", false}, {"run", 0}, {"result", nullptr}}));
}

// A change that ends by throwing does not leave every later one refused.
TEST(PlanChangeRuns, AChangeThatThrowsFreesTheNext) {
  PlanChangeRuns runs;
  EXPECT_THROW(
      runs.run(
          PlanChangeKind::reapply, []() -> Json { throw std::runtime_error("x"); }, reapply_busy_reply()),
      std::runtime_error);
  EXPECT_EQ(runs.status()["reapply"]["running"], false);
  EXPECT_EQ(runs.run(
                PlanChangeKind::apply,
                [] {
                  return Json{{"ok", true}};
                },
                apply_busy_reply()),
            (Json{{"ok", true}}));
}

}  // namespace
}  // namespace vq::home
