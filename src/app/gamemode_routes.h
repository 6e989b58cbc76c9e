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

// What an earlier run left changed and the game session did not put back itself: the streaming
// apps' affinities, OneDrive, the notifications and the apps closed for the game. Called once the
// game-session state exists.
void restore_game_mode_leftovers(const std::filesystem::path& data_dir);

// At exit, first of all: the timer and the streaming apps' affinities put back, both at once.
void restore_timer_and_affinities_at_exit();

// At exit, once this copy no longer claims to be the running one: the braked apps and the
// notifications put back, and the reopening of closed apps waited for (within a limit) so that the
// process does not end under it.
void release_game_mode_at_exit();

// Waits (within the exit's limit) for the reopening of what was closed for the game, so that a process
// about to end does not end under it.
void wait_for_game_mode_reopening();

GameModeActions gamemode_actions(const gamemode::SharedGameSession& state);

bool has_gamemode_routes(const ServerContext& context);

HttpReply gsession_route(const HttpRequest& request, const ServerContext& context);
HttpReply gsession_procs_route(const HttpRequest& request, const ServerContext& context);
HttpReply gsession_post_route(const PostCall& call);
HttpReply playapps_route(const HttpRequest& request, const ServerContext& context);
HttpReply playapps_post_route(const PostCall& call);
HttpReply liveboost_route(const HttpRequest& request, const ServerContext& context);
HttpReply liveboost_post_route(const PostCall& call);
HttpReply liveboost_purge_route(const PostCall& call);
HttpReply play_notif_route(const PostCall& call);

}  // namespace vq::app
