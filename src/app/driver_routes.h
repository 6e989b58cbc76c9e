// The routes of the graphics driver's settings, and the start-up step that puts back a power limit
// an earlier version left raised.
#pragma once

#include "app/http_message.h"
#include "app/route_context.h"
#include "app/route_tables.h"

namespace vq::app {

bool has_gpuoc(const ServerContext& context);

HttpReply gpuoc_state_route(const HttpRequest& request, const ServerContext& context);
HttpReply gpuoc_action_route(const PostCall& call);

// The driver actions against the back end.
DriverActions driver_actions();

// When the preferences say the power limit was left raised: clears the mark and, on a thread of its
// own and 15 s later, puts the factory limit back and logs the outcome.
void restore_leftover_gpu_power();

}  // namespace vq::app
