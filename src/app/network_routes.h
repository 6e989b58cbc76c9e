// The routes of the network diagnostics: the connection test and a fresh route trace.
#pragma once

#include "app/http_message.h"
#include "app/route_context.h"
#include "app/route_tables.h"

namespace vq::app {

bool has_nettest(const ServerContext& context);
bool has_route_refresh(const ServerContext& context);

HttpReply nettest_route(const HttpRequest& request, const ServerContext& context);
HttpReply nettest_start_route(const PostCall& call);
HttpReply route_refresh_route(const PostCall& call);

// The network actions on this machine, with the services named in the configuration.
NetworkActions network_actions(const base::Json& config);

}  // namespace vq::app
