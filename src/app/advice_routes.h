// The route of the hardware advice: what to change on this PC, from the last analysis.
#pragma once

#include "app/http_message.h"
#include "app/route_context.h"

namespace vq::app {

// Fills the advice action of the routes.
void add_advice_actions(RouteActions& actions);

bool has_hardware_advice(const ServerContext& context);

// GET /api/asesor: {items, analyzed}.
HttpReply hardware_advice_route(const HttpRequest& request, const ServerContext& context);

}  // namespace vq::app
