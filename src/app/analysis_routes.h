// The routes of the system analysis, wired to the back end and the analysis worker.
#pragma once

#include <memory>

#include "app/http_message.h"
#include "app/route_context.h"
#include "app/route_tables.h"
#include "common/backend.h"
#include "frames/frame_stats.h"

namespace vq::app {

// Fills the analysis' setup of this run: the system checks, the frame capture it hands limits to,
// the optimisation state and the data folder.
void install_analysis(const std::shared_ptr<frames::FrameHub>& hub);

AnalysisActions analysis_actions(const common::SharedBackend& backend);

bool has_analysis_routes(const ServerContext& context);

HttpReply checks_route(const HttpRequest& request, const ServerContext& context);
HttpReply checks_ignore_route(const PostCall& call);
HttpReply launch_route(const PostCall& call);
HttpReply cfg_game_route(const PostCall& call);

}  // namespace vq::app
