// GET and POST /api/matches: the matches page's view and its actions.
#pragma once

#include "app/route_context.h"
#include "app/route_tables.h"
#include "common/backend.h"

namespace vq::app {

// The match store's operations, reached through the back end the start made.
MatchActions match_actions(const common::SharedBackend& backend);

bool has_matches(const ServerContext& context);
HttpReply matches_view_route(const HttpRequest& request, const ServerContext& context);
HttpReply matches_action_route(const PostCall& call);

}  // namespace vq::app
