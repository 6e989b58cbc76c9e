// The DLSS routes: arming the measurement of the next match.
#pragma once

#include "app/route_tables.h"

namespace vq::app {

bool has_dlss(const ServerContext& context);
// POST /api/dlss/analizar.
HttpReply dlss_analyze_route(const PostCall& call);

}  // namespace vq::app
