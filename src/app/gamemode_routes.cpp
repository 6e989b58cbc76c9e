#include "app/gamemode_routes.h"

#include "app/replies.h"
#include "engine/own_suite.h"
#include "gamemode/session_views.h"
#include "verdict/background_apps.h"

namespace vq::app {

gamemode::SharedGameSession make_game_session(const common::SharedLiveView& view) {
  gamemode::SessionHooks hooks;
  hooks.app_kind = [](std::string_view exe) -> std::optional<std::string> {
    const auto rule = verdict::background_app_rule(exe);
    if (!rule) return std::nullopt;
    return std::string(verdict::app_kind_word(rule->kind));
  };
  hooks.suite = [](std::span<const core::ProcInfo> list) { return engine::own_suite_processes(list); };
  return gamemode::gsession_state_new(view, std::move(hooks));
}

GameModeActions gamemode_actions(const gamemode::SharedGameSession& state) {
  GameModeActions actions;
  if (!state) return actions;
  actions.gsession = [state] { return gamemode::gsession_view(*state); };
  actions.gsession_procs = [state] { return gamemode::gsession_procs_view(*state); };
  actions.set_gsession = [state](const base::Json& body, bool running) {
    return gamemode::api_gsession(*state, body, running);
  };
  return actions;
}

bool has_gamemode_routes(const ServerContext&) { return true; }

HttpReply gsession_route(const HttpRequest& request, const ServerContext& context) {
  const auto& action = context.gamemode.gsession;
  return json_reply_status(request, context, action ? action() : base::Json::object(), 200);
}

HttpReply gsession_procs_route(const HttpRequest& request, const ServerContext& context) {
  const auto& action = context.gamemode.gsession_procs;
  return json_reply_status(request, context, action ? action() : base::Json{{"procs", base::Json::array()}},
                           200);
}

HttpReply gsession_post_route(const PostCall& call) {
  const auto& action = call.context.gamemode.set_gsession;
  if (!action) return json_reply_status(call.request, call.context, base::Json{{"ok", false}}, 200);
  const bool running = call.context.actions.is_game_running && call.context.actions.is_game_running();
  return json_reply_status(call.request, call.context, action(call.body, running), 200);
}

}  // namespace vq::app
