#include "app/dlss_routes.h"

#include "app/replies.h"
#include "gamesettings/dlss_state.h"

namespace vq::app {

bool has_dlss(const ServerContext&) { return true; }

HttpReply dlss_analyze_route(const PostCall& call) {
  return json_reply_status(call.request, call.context, gamesettings::dlss_arm(), 200);
}

}  // namespace vq::app
