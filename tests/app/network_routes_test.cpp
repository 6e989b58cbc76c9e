/*
 * Sends requests through route_request with the network callbacks replaced by counters, so a test
 * sees both the reply and whether the action behind it was reached. Each test gets a fresh
 * fixture, so the counts begin at zero. The running game is a flag in the Recorded object that the
 * test shares with the context.
 */
#include "app/network_routes.h"

#include <gtest/gtest.h>

#include "app/router.h"
#include "router_test_context.h"

namespace vq::app {
namespace {

using base::Json;

struct NetworkRoutes : ::testing::Test {
  std::shared_ptr<testing::Recorded> recorded = std::make_shared<testing::Recorded>();
  ServerContext context = testing::full_context(recorded);
  int starts = 0;
  int refreshes = 0;

  void SetUp() override {
    context.network.nettest_state = [] {
      return Json{
          {"running", true}, {"phase", "Midiendo bajada (y el ping mientras baja)…"}, {"progress", 30}};
    };
    context.network.nettest_start = [this] {
      ++starts;
      return Json{{"ok", true}};
    };
    context.network.route_refresh = [this] {
      ++refreshes;
      return Json{{"ok", true}};
    };
  }
};

TEST_F(NetworkRoutes, TheTestIsRefusedWhileTheGameRuns) {
  recorded->game_running = true;
  Json reply = testing::reply_json(route_request(testing::post_with_token("/api/nettest/start"), context));
  EXPECT_EQ(reply, (Json{{"ok", false},
                         {"msg", "Cierra el juego antes: la prueba llena tu conexión unos segundos."}}));
  // The count shows that the refusal came before the callback; the reply alone would not tell.
  EXPECT_EQ(starts, 0);
  // The flag is looked up at each request, so clearing it lets the same context accept the next
  // start.
  recorded->game_running = false;
  reply = testing::reply_json(route_request(testing::post_with_token("/api/nettest/start"), context));
  EXPECT_EQ(reply, (Json{{"ok", true}}));
  EXPECT_EQ(starts, 1);
}

TEST_F(NetworkRoutes, StateAndRefresh) {
  EXPECT_EQ(testing::reply_json(route_request(testing::get("/api/nettest"), context))["progress"], 30);
  EXPECT_EQ(testing::reply_json(route_request(testing::post_with_token("/api/route/refresh"), context)),
            (Json{{"ok", true}}));
  EXPECT_EQ(refreshes, 1);
  // Like every POST, the refresh needs the session token.
  route_request(testing::post("/api/route/refresh"), context);
  EXPECT_EQ(refreshes, 1);
}

}  // namespace
}  // namespace vq::app
