/*
 * Runs the connection test and the route refresh on behalf of HTTP requests. The routes call the
 * actions in the server context, which network_actions fills, and has_nettest or has_route_refresh
 * must hold before the matching routes are used. Starting a test and asking for its state work on
 * the same shared state.
 */
#include "app/network_routes.h"

#include "app/replies.h"
#include "network/net_machine.h"
#include "network/net_settings.h"
#include "network/speed_test.h"

namespace vq::app {
namespace {

constexpr std::string_view kCloseTheGameFirst =
    "Cierra el juego antes: la prueba llena tu conexión unos segundos.";

}  // namespace

bool has_nettest(const ServerContext& context) {
  return static_cast<bool>(context.network.nettest_state) && static_cast<bool>(context.network.nettest_start);
}

bool has_route_refresh(const ServerContext& context) {
  return static_cast<bool>(context.network.route_refresh);
}

HttpReply nettest_route(const HttpRequest& request, const ServerContext& context) {
  return json_reply_status(request, context, context.network.nettest_state(), 200);
}

// The test fills the line for some seconds: never while the game runs.
HttpReply nettest_start_route(const PostCall& call) {
  const RouteActions& actions = call.context.actions;
  // Without an is_game_running action the test goes ahead. The refusal is also sent with status
  // 200, so the page has to read `ok`.
  if (actions.is_game_running && actions.is_game_running()) {
    return json_reply_status(call.request, call.context,
                             base::Json{{"ok", false}, {"msg", std::string(kCloseTheGameFirst)}}, 200);
  }
  return json_reply_status(call.request, call.context, call.context.network.nettest_start(), 200);
}

HttpReply route_refresh_route(const PostCall& call) {
  return json_reply_status(call.request, call.context, call.context.network.route_refresh(), 200);
}

NetworkActions network_actions(const base::Json& config) {
  NetworkActions actions;
  actions.nettest_state = [] { return network::nettest_state(network::nettest_shared_state()); };
  // The settings are read once, when the actions are made, and each start reuses them. A later
  // change to `config` does not reach this action.
  actions.nettest_start = [io = network::machine_nettest_io(network::network_settings(config))] {
    return network::start_nettest(network::nettest_shared_state(), io);
  };
  actions.route_refresh = [] { return network::request_route_refresh(); };
  return actions;
}

}  // namespace vq::app
