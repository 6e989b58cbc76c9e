// The routes of the start page, wired to the back end and this PC.
#pragma once

#include "app/http_message.h"
#include "app/route_context.h"
#include "app/route_tables.h"
#include "common/backend.h"

namespace vq::app {

HomeActions home_actions(const common::SharedBackend& backend);

bool has_home_routes(const ServerContext& context);

HttpReply home_route(const HttpRequest& request, const ServerContext& context);
HttpReply home_dismiss_route(const PostCall& call);
HttpReply optimize_preview_route(const HttpRequest& request, const ServerContext& context);
HttpReply optimize_apply_route(const PostCall& call);
HttpReply optimize_status_route(const HttpRequest& request, const ServerContext& context);
base::Json optimize_consent_details(const PostCall& call);
HttpReply optimize_reapply_route(const PostCall& call);
base::Json reapply_consent_details(const PostCall& call);
HttpReply rwc_status_route(const HttpRequest& request, const ServerContext& context);
HttpReply rwc_pick_route(const PostCall& call);
HttpReply rwc_apply_route(const PostCall& call);
base::Json rwc_apply_consent_details(const PostCall& call);

}  // namespace vq::app
