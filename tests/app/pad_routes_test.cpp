/*
 * Checks the controller routes twice: with a bare context, where they give fixed answers, and with
 * callbacks set in context.pads, where the scan flag and the request body must arrive.
 */
#include "app/pad_routes.h"

#include <gtest/gtest.h>

#include "app/router.h"
#include "base/json.h"
#include "router_test_context.h"

namespace vq::app {
namespace {

using base::Json;
using namespace vq::app::testing;

TEST(PadRoutes, FixedAnswersBeforeTheControllerStateExists) {
  const ServerContext context = bare_context();
  EXPECT_EQ(reply_json(route_request(get("/api/pad?scan=1"), context)), Json::object());
  for (const char* path : {"/api/pad/select", "/api/pad/test", "/api/panel"})
    EXPECT_EQ(reply_json(route_request(post_with_token(path), context)), (Json{{"ok", false}})) << path;
}

TEST(PadRoutes, ScanAnywhereInTheQueryAndBodiesPassedOn) {
  std::vector<bool> scans;
  Json given;
  ServerContext context = bare_context();
  context.pads.status = [&](bool scan) {
    scans.push_back(scan);
    return Json{{"running", false}};
  };
  context.pads.select = [&](const Json& body) {
    given = body;
    return Json{{"ok", true}};
  };
  // The three POST routes share one callback, so the loop below can expect the same reply from
  // each path.
  context.pads.test = context.pads.select;
  context.pads.panel = context.pads.select;
  (void)route_request(get("/api/pad"), context);
  (void)route_request(get("/api/pad?x=1&scan=1"), context);
  (void)route_request(get("/api/pad?rescan=10"), context);
  // No query gives false. The text scan=1 counts wherever it stands, so x=1&scan=1 gives true, and
  // so does rescan=10, which contains it.
  EXPECT_EQ(scans, (std::vector<bool>{false, true, true}));
  for (const char* path : {"/api/pad/select", "/api/pad/test", "/api/panel"}) {
    EXPECT_EQ(reply_json(route_request(post_with_token(path, R"({"key":"k"})"), context)),
              (Json{{"ok", true}}));
    EXPECT_EQ(given, (Json{{"key", "k"}})) << path;
  }
}

}  // namespace
}  // namespace vq::app
