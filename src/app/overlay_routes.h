// The overlay's routes and their wiring: the settings (GET and POST /api/overlay), the streaming
// page's rows (/api/obs) and picture (/api/overlay/frame). Before the overlay exists they give their
// fixed answers.
#pragma once

#include "app/http_message.h"
#include "app/route_context.h"
#include "app/route_tables.h"
#include "overlay/overlay_state.h"

namespace vq::app {

inline constexpr std::string_view kOctetType = "application/octet-stream";

OverlayActions overlay_actions(const overlay::SharedOverlayState& state);

bool has_overlay_routes(const ServerContext& context);

HttpReply overlay_settings_route(const HttpRequest& request, const ServerContext& context);
HttpReply overlay_frame_route(const HttpRequest& request, const ServerContext& context);
HttpReply obs_route(const HttpRequest& request, const ServerContext& context);
HttpReply overlay_action_route(const PostCall& call);

}  // namespace vq::app
