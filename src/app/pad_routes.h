// The controller test's routes and their wiring: the controller-test state that start-up makes, the
// actions the routes call, and the routes themselves. Without the state, GET /api/pad answers {} and
// the POST routes {ok: false}.
#pragma once

#include "app/http_message.h"
#include "app/route_context.h"
#include "app/route_tables.h"
#include "common/live_view.h"
#include "controller/controller_state.h"

namespace vq::app {

// The one state, over control.json in the data folder, with the machine's own operations.
controller::SharedControllerState make_controller_state(const common::SharedLiveView& view);

PadActions pad_actions(const controller::SharedControllerState& state);

bool has_pad_routes(const ServerContext& context);

HttpReply pad_status_route(const HttpRequest& request, const ServerContext& context);
HttpReply pad_select_route(const PostCall& call);
HttpReply pad_test_route(const PostCall& call);
HttpReply panel_route(const PostCall& call);

}  // namespace vq::app
