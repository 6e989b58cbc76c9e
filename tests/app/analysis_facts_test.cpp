/*
 * Checks that live_max_hz prefers the live snapshot's refresh rate, then the analysis facts, and
 * gives no value when neither has one.
 */
#include <gtest/gtest.h>

#include "app/record_start.h"
#include "backend_fixture.h"

namespace vq::app {
namespace {

using base::Json;

TEST(LiveMaxHz, TheSnapshotFirstThenTheAnalysisFacts) {
  testing::BackendFixture fixture;
  EXPECT_FALSE(live_max_hz(*fixture.backend).has_value());
  *fixture.view->analysis_facts.lock() = Json{{"max_hz", 144}, {"cpu", nullptr}};
  EXPECT_EQ(live_max_hz(*fixture.backend), 144.0);
  *fixture.view->snapshot.lock() = Json{{"max_hz", 60}};
  EXPECT_EQ(live_max_hz(*fixture.backend), 60.0);
  *fixture.view->snapshot.lock() = Json{{"max_hz", "240"}};
  // The text "240" is not a number, so the snapshot is passed over and 144 returns.
  EXPECT_EQ(live_max_hz(*fixture.backend), 144.0);
}

}  // namespace
}  // namespace vq::app
