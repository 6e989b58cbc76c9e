// The routes of Windows ligero, restore points and shader caches, and their wiring.
#pragma once

#include "app/http_message.h"
#include "app/route_context.h"
#include "app/route_tables.h"
#include "common/live_view.h"

namespace vq::app {

// The actions on the program's one tweak state; pausing during play is given the engine's view.
TweaksActions tweaks_actions(const common::SharedLiveView& view);

// Pausing's closing and reopening of apps, given to it by game mode, and the paused services counted
// in game mode's notices.
void wire_play_hooks();

bool has_tweaks_routes(const ServerContext& context);

HttpReply slim_route(const HttpRequest& request, const ServerContext& context);
HttpReply restorepoint_route(const HttpRequest& request, const ServerContext& context);
HttpReply shadercache_route(const HttpRequest& request, const ServerContext& context);

HttpReply slim_apply_route(const PostCall& call);
HttpReply slim_clean_route(const PostCall& call);
HttpReply slim_pause_route(const PostCall& call);
HttpReply slim_uses_route(const PostCall& call);
HttpReply restorepoint_post_route(const PostCall& call);
HttpReply shadercache_post_route(const PostCall& call);

// The consent line's details: {accion: the path's last segment, detalle: preset, set or ids}.
base::Json slim_consent_details(const PostCall& call);

}  // namespace vq::app
