/*
 * Connects the HTTP routes for tweaks, restore points and shader caches to the functions that do
 * the work. tweaks_actions fills a table of callables, the server context carries it, and each
 * handler calls its entry and wraps the returned JSON in a reply. Whether a game runs is asked
 * anew on each request that needs it. The handlers call their entries without testing them, so
 * has_tweaks_routes has to be true before they are used.
 */
#include "app/tweaks_routes.h"

#include "app/replies.h"
#include "app/request_helpers.h"
#include "base/json_lookup.h"
#include "gamemode/close_apps.h"
#include "gamemode/game_mode_notices.h"
#include "gamemode/onedrive.h"
#include "gamemode/protection_now.h"
#include "tweaks/restore_point.h"
#include "tweaks/shader_cache.h"
#include "tweaks/slim_apply.h"
#include "tweaks/slim_pause.h"
#include "tweaks/slim_state.h"
#include "tweaks/slim_status.h"

namespace vq::app {
namespace {

bool running(const ServerContext& context) {
  // With no `is_game_running` callable the answer is that no game runs.
  return context.actions.is_game_running && context.actions.is_game_running();
}

// What a change of the pause settings means while the game already runs.
void act_on_pause_reply(const ServerContext& context, const base::Json& reply) {
  // With no game running there is nothing to pause or close now, so the reply has no further
  // effect here.
  if (!running(context)) return;
  const TweaksActions& tweaks = context.tweaks;
  // A reply without a boolean `pause_on` neither starts nor ends a pause. Turning it off in
  // mid-game runs the same callable as the game's closing.
  if (const auto pause_on = base::json_bool(base::json_member(reply, "pause_on"))) {
    if (*pause_on && tweaks.pause_start) tweaks.pause_start();
    if (!*pause_on && tweaks.game_closed) tweaks.game_closed();
  }
  const auto close_on = base::json_bool(base::json_member(reply, "close_on"));
  // Aggressive mode closes apps even when `close_on` is false. Reopening needs an explicit false
  // in another mode; a missing `close_on` does neither.
  if (base::json_get_text(reply, "pause_mode") == "aggressive" || close_on == true) {
    if (tweaks.close_apps) tweaks.close_apps();
  } else if (close_on == false && tweaks.closeapps_reopen) {
    tweaks.closeapps_reopen();
  }
}

}  // namespace

void wire_play_hooks() {
  tweaks::PlayHooks hooks;
  hooks.close_apps = gamemode::close_apps_for_game;
  hooks.closeapps_reopen = [] { gamemode::closeapps_reopen(); };
  hooks.onedrive_reopen = [] { gamemode::onedrive_reopen(); };
  tweaks::set_play_hooks(std::move(hooks));
  // Game mode's start and exit notices count the services paused for the game.
  gamemode::set_service_pause_readers({
      .busy = [] { return tweaks::slim_state().pausing_flag.load(); },
      .state =
          [] {
            const auto [on, paused] = tweaks::slim_pause_state(tweaks::slim_state());
            return std::pair<bool, std::uint64_t>{on, paused};
          },
  });
}

TweaksActions tweaks_actions(const common::SharedLiveView& view) {
  // The lambdas call slim_state() when they run instead of keeping a reference to it.
  // `pause_start` holds its own copy of `view`, so it does not depend on the argument's lifetime.
  TweaksActions actions;
  actions.status = [](bool refresh, bool game_running) {
    return tweaks::slim_status(tweaks::slim_state(), refresh, game_running);
  };
  actions.apply = [](const base::Json& body, bool game_running) {
    return tweaks::api_slim_apply(tweaks::slim_state(), body, game_running);
  };
  actions.clean = [](const base::Json& body, bool game_running) {
    return tweaks::api_slim_clean(tweaks::slim_state(), body, game_running);
  };
  actions.uses = [](const base::Json& body, bool game_running) {
    return tweaks::api_slim_uses(tweaks::slim_state(), body, game_running);
  };
  actions.pause = [](const base::Json& body) { return tweaks::api_slim_pause(tweaks::slim_state(), body); };
  actions.pause_start = [view] { tweaks::slim_pause_start(tweaks::slim_state(), view); };
  actions.game_closed = [] { tweaks::slim_game_closed(tweaks::slim_state()); };
  actions.close_apps = [] { tweaks::close_apps_on_game_start(tweaks::slim_state()); };
  actions.closeapps_reopen = [] { tweaks::reopen_closed_apps(); };
  actions.restorepoint_view = [] { return tweaks::restorepoint_view(); };
  actions.restorepoint_create = [] { return tweaks::api_restorepoint(); };
  actions.shadercache_view = [] { return tweaks::shadercache_view(); };
  actions.shadercache_clean = [](bool game_running) { return tweaks::api_shadercache(game_running); };
  return actions;
}

// `status` stands for the whole table, since tweaks_actions sets all the entries together.
bool has_tweaks_routes(const ServerContext& context) { return static_cast<bool>(context.tweaks.status); }

HttpReply slim_route(const HttpRequest& request, const ServerContext& context) {
  // Just the exact text "1" asks for fresh data; "true" or a missing parameter does not.
  const bool refresh = query_text(request.target, "refresh") == "1";
  return json_reply_status(request, context, context.tweaks.status(refresh, running(context)), 200);
}

HttpReply restorepoint_route(const HttpRequest& request, const ServerContext& context) {
  return json_reply_status(request, context, context.tweaks.restorepoint_view(), 200);
}

HttpReply shadercache_route(const HttpRequest& request, const ServerContext& context) {
  return json_reply_status(request, context, context.tweaks.shadercache_view(), 200);
}

HttpReply slim_apply_route(const PostCall& call) {
  return post_reply(call, call.context.tweaks.apply(call.body, running(call.context)));
}

HttpReply slim_clean_route(const PostCall& call) {
  return post_reply(call, call.context.tweaks.clean(call.body, running(call.context)));
}

HttpReply slim_pause_route(const PostCall& call) {
  const base::Json reply = call.context.tweaks.pause(call.body);
  // Acts on the settings the reply reports, not on those the body asked for, and does so before
  // the answer is built.
  act_on_pause_reply(call.context, reply);
  return post_reply(call, reply);
}

HttpReply slim_uses_route(const PostCall& call) {
  return post_reply(call, call.context.tweaks.uses(call.body, running(call.context)));
}

HttpReply restorepoint_post_route(const PostCall& call) {
  return post_reply(call, call.context.tweaks.restorepoint_create());
}

HttpReply shadercache_post_route(const PostCall& call) {
  return post_reply(call, call.context.tweaks.shadercache_clean(running(call.context)));
}

base::Json slim_consent_details(const PostCall& call) {
  const std::string_view path = url_path(call.request.target);
  base::Json details = base::Json::object();
  // A path ending in "/slim/apply" gives "apply". Without any slash rfind gives npos, and npos + 1
  // wraps to 0, so the whole path is kept.
  details["accion"] = std::string(path.substr(path.rfind('/') + 1));
  base::Json detail = nullptr;
  // The first key present wins: a body with both `set` and `ids` records just `set`. With none of
  // the three, `detalle` stays null.
  for (const char* key : {"preset", "set", "ids"}) {
    if (const base::Json* value = base::json_member(call.body, key)) {
      detail = *value;
      break;
    }
  }
  details["detalle"] = std::move(detail);
  return details;
}

}  // namespace vq::app
