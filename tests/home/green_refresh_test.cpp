/*
 * Checks which ids of the last analysis are stored as green: the rows go into the shared analysis,
 * store_green_ids reads them there, and the list is read back from the stored state.
 */
#include "home/green_refresh.h"

#include <gtest/gtest.h>

#include "checks/optimize_state.h"
#include "home_fixture.h"

namespace vq::home {
namespace {

using base::Json;
using testing::json;

TEST(GreenRefresh, OnlyGreenRowsAreRemembered) {
  testing::HomeFixture fx;
  store_green_ids(*fx.backend);
  // Without rows the stored value is an empty list, not null.
  EXPECT_EQ(checks::optimize_state_get(*fx.backend, "green_ids"), Json::array());
  *fx.backend->analysis.lock() =
      json(R"({"checks": [{"id": "a", "status": "green"}, {"id": 7, "status": "green"},
      {"id": "b", "status": "ignored"}, {"id": "c", "status": "manual"}, {"id": "d", "status": "gray"},
      {"id": "e", "status": "red"}]})");
  store_green_ids(*fx.backend);
  EXPECT_EQ(checks::optimize_state_get(*fx.backend, "green_ids"), json(R"(["a", 7])"));
}

}  // namespace
}  // namespace vq::home
