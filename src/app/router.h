// The one door of every user action: decides by method and path what runs, guards every POST with
// the session token, refuses changes while the game runs, asks for consent where the terms require it,
// and answers each request exactly once.
#pragma once

#include "app/http_message.h"
#include "app/route_context.h"

namespace vq::app {

HttpReply route_request(const HttpRequest& request, const ServerContext& context);

// The language the page last asked for in a poll of /api/metrics; read where no request is at hand.
bool ui_english();

}  // namespace vq::app
