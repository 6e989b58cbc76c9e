// The updater in the program: its record made at start-up, the start-up check, the install mode of
// the command line, and GET and POST /api/update.
#pragma once

#include <functional>

#include "app/http_message.h"
#include "app/launch_options.h"
#include "app/route_context.h"
#include "app/route_tables.h"
#include "common/live_view.h"

namespace vq::app {

// Makes the updater's record once, with the exit command that ends the program after the installer
// copy has started, and starts the start-up check when it is due.
void start_updater(const common::SharedLiveView& view, std::function<void()> exit_program);

// The install mode: replaces the program's files with the staged version and returns.
void run_update_installer(const UpdateRequest& request);

// The routes answer even before the record exists.
bool has_update_routes(const ServerContext& context);

// Until start_updater has run, GET answers {} and POST {ok: false}.
UpdateActions update_actions();

HttpReply update_status_route(const HttpRequest& request, const ServerContext& context);
HttpReply update_action_route(const PostCall& call);

}  // namespace vq::app
