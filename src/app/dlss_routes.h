// The DLSS routes: what the measurement of play holds, and arming it for the next match.
#pragma once

#include "app/route_tables.h"

namespace vq::app {

bool has_dlss(const ServerContext& context);
// GET /api/dlss/analizar: whether a measurement is armed or gathering, and why nothing would be measured.
HttpReply dlss_state_route(const HttpRequest& request, const ServerContext& context);
// POST /api/dlss/analizar.
HttpReply dlss_analyze_route(const PostCall& call);

}  // namespace vq::app
