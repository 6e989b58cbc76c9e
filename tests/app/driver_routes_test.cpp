/*
 * Checks that a GET to `/api/gpuoc` returns what the state callback gives, and that a POST with
 * the token hands its parsed body to the action callback.
 */
#include "app/driver_routes.h"

#include <gtest/gtest.h>

#include "app/router.h"
#include "base/json.h"
#include "router_test_context.h"

namespace vq::app {
namespace {

using base::Json;
using namespace vq::app::testing;

TEST(DriverRoutes, PowerLimitStateAndActionReachTheDriver) {
  Json given;
  ServerContext context = bare_context();
  context.driver.gpuoc_state = [] { return Json{{"vendor", "nvidia"}}; };
  context.driver.gpuoc_action = [&given](const Json& body) {
    given = body;
    return Json{{"ok", false}, {"msg", "Acción desconocida"}};
  };
  EXPECT_EQ(reply_json(route_request(get("/api/gpuoc"), context)), (Json{{"vendor", "nvidia"}}));
  // An action answering `ok` false still comes back as an ordinary JSON reply.
  EXPECT_EQ(reply_json(route_request(post_with_token("/api/gpuoc", R"({"action":"x"})"), context))["ok"],
            false);
  EXPECT_EQ(given, (Json{{"action", "x"}}));
}

}  // namespace
}  // namespace vq::app
