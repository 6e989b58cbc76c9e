// The routes of the machine's hardware: the BIOS settings guide.
#pragma once

#include "app/http_message.h"
#include "app/route_context.h"
#include "common/backend.h"

namespace vq::app {

// Fills the hardware actions of the routes from the back end.
void add_hardware_actions(RouteActions& actions, const common::SharedBackend& backend);

bool has_bios_guide(const ServerContext& context);

// GET /api/guide?topic=…: the guide for the board of the latest analysis.
HttpReply bios_guide_route(const HttpRequest& request, const ServerContext& context);

}  // namespace vq::app
