// The routes of the play-session list.
#pragma once

#include "app/http_message.h"
#include "app/route_context.h"
#include "app/route_tables.h"

namespace vq::app {

bool has_session_routes(const ServerContext& context);

HttpReply sessions_route(const HttpRequest& request, const ServerContext& context);
HttpReply sessions_delete_route(const PostCall& call);

}  // namespace vq::app
