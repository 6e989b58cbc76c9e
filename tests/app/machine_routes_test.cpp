/*
 * Checks that the machine routes call the right callback with the right argument. Each fake
 * callback appends a word to a shared list, so one comparison at the end proves both the choice
 * and the order of calls.
 */
#include "app/machine_routes.h"

#include <gtest/gtest.h>

#include "app/router.h"
#include "base/json.h"
#include "router_test_context.h"

namespace vq::app {
namespace {

using base::Json;
using namespace testing;

// The callbacks hold a reference to `calls`, so the list must live longer than the returned
// context.
ServerContext machine_context(std::vector<std::string>& calls) {
  ServerContext context = bare_context();
  context.machine.sysinfo = [&calls](bool refresh) {
    calls.push_back(refresh ? "refresh" : "profile");
    return Json{{"cpu", {{"name", "x"}}}};
  };
  context.machine.sysinfo_status = [&calls] {
    calls.push_back("status");
    return Json{{"busy", false}, {"changes", Json::array()}};
  };
  context.machine.devices = [&calls] {
    calls.push_back("devices");
    return Json{{"items", Json::array()}, {"windows_vrr", false}};
  };
  context.machine.disk_bench = [&calls](const Json& body) {
    calls.push_back("bench " + body["letter"].get<std::string>());
    return Json{{"ok", true}, {"msg", "m"}};
  };
  return context;
}

TEST(MachineRoutes, TheStatusQueryComesFirstThenRefresh) {
  std::vector<std::string> calls;
  const ServerContext context = machine_context(calls);
  EXPECT_EQ(route_request(get("/api/sysinfo"), context).status, 200);
  (void)route_request(get("/api/sysinfo?refresh=1"), context);
  // With both parameters present `status` wins: the list gains "status" and no second "refresh",
  // so asking for progress never starts new work.
  EXPECT_EQ(reply_json(route_request(get("/api/sysinfo?refresh=1&status=1"), context)),
            Json({{"busy", false}, {"changes", Json::array()}}));
  (void)route_request(get("/api/devices"), context);
  (void)route_request(post_with_token("/api/sysinfo/bench", R"({"letter":"d"})"), context);
  // Five requests give five entries, so no route called a second callback on the side.
  EXPECT_EQ(calls, (std::vector<std::string>{"profile", "refresh", "status", "devices", "bench d"}));
}

}  // namespace
}  // namespace vq::app
