// The game-mode routes and their wiring. Without the game-session state GET /api/gsession answers {},
// GET /api/gsession/procs {procs: []} and POST /api/gsession {ok: false}.
#pragma once

#include "app/http_message.h"
#include "app/route_context.h"
#include "app/route_tables.h"
#include "gamemode/game_session.h"

namespace vq::app {

// The one state, made before the engine starts so that a game already open finds it.
gamemode::SharedGameSession make_game_session(const common::SharedLiveView& view);

GameModeActions gamemode_actions(const gamemode::SharedGameSession& state);

bool has_gamemode_routes(const ServerContext& context);

HttpReply gsession_route(const HttpRequest& request, const ServerContext& context);
HttpReply gsession_procs_route(const HttpRequest& request, const ServerContext& context);
HttpReply gsession_post_route(const PostCall& call);

}  // namespace vq::app
