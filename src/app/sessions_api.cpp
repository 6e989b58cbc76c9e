/*
 * Hands session list and deletion requests to the context's home actions and returns their JSON
 * with status 200; each action must be set before its route runs.
 */
#include "app/sessions_api.h"

#include "app/replies.h"

namespace vq::app {

bool has_session_routes(const ServerContext& context) { return static_cast<bool>(context.home.sessions); }

HttpReply sessions_route(const HttpRequest& request, const ServerContext& context) {
  return json_reply_status(request, context, context.home.sessions(), 200);
}

HttpReply sessions_delete_route(const PostCall& call) {
  return json_reply_status(call.request, call.context, call.context.home.delete_sessions(call.body), 200);
}

}  // namespace vq::app
