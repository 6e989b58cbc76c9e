/*
 * Connects the game-mode routes to the session, the play apps, the live boost and the
 * notifications, and puts changed things back at start-up and at exit. gamemode_actions fills a
 * table of closures; a route takes its action from that table, passes the body or the running-game
 * flag where the action wants them, and answers 200 even when the action is unset. The restore
 * functions work beside the routes: one clears what a previous run left behind, and two share the
 * work of the exit, the last of them ending with a limited wait.
 */
#include "app/gamemode_routes.h"

#include <system_error>

#include "app/replies.h"
#include "app/request_helpers.h"
#include "app/start_settings.h"
#include "base/json_lookup.h"
#include "core/data_folder.h"
#include "core/program_log.h"
#include "core/state_files.h"
#include "engine/own_suite.h"
#include "gamemode/close_apps.h"
#include "gamemode/live_boost.h"
#include "gamemode/onedrive.h"
#include "gamemode/play_apps_view.h"
#include "gamemode/quiet_notifications.h"
#include "gamemode/reopening.h"
#include "gamemode/session_views.h"
#include "gamemode/stream_affinity.h"
#include "verdict/background_apps.h"

namespace vq::app {
namespace {

// Long enough for a handful of services and apps to start again; the exit does not wait longer.
constexpr auto kReopenWaitAtExit = std::chrono::seconds(20);

// An unset action counts as no game running, so the routes can pass the flag on without a test of
// their own.
bool game_running(const ServerContext& context) {
  return context.actions.is_game_running && context.actions.is_game_running();
}

std::vector<gamemode::AffinityChange> affinity_changes_of(const std::vector<AffinityRecord>& records) {
  std::vector<gamemode::AffinityChange> changes;
  for (const auto& record : records) {
    // A saved process id wider than 32 bits is skipped, not cut down: 4294967297 would turn into 1
    // and point at another process.
    if (record.pid > UINT32_MAX) continue;
    changes.push_back(
        {static_cast<std::uint32_t>(record.pid), record.name, record.create, record.orig, record.prio});
  }
  return changes;
}

void restore_saved_affinities(const std::filesystem::path& data_dir) {
  const std::filesystem::path file = data_dir / gamemode::kStreamAffinityFile;
  const auto list = core::read_json_file(file);
  // A file that is missing, cannot be read as JSON or holds something other than a list ends the
  // work here, and is left where it is.
  if (!list || !list->is_array()) return;
  const std::size_t restored =
      gamemode::restore_affinities(affinity_changes_of(load_affinity_records(*list)));
  std::error_code ignored;
  // Removed after the restore, whatever the number restored, so that the next start does not apply
  // the same records again. A failed removal is ignored.
  std::filesystem::remove(file, ignored);
  if (restored > 0)
    core::log_line("Se restauró la afinidad original de " + std::to_string(restored) +
                   " proceso(s) de una sesión anterior");
}

// May be empty, so callers test it and answer not_ready() instead of using it.
common::SharedLiveView preference_view() { return gamemode::game_session_view(); }

base::Json not_ready() { return base::Json{{"ok", false}, {"msg", "El programa aún está arrancando."}}; }

}  // namespace

gamemode::SharedGameSession make_game_session(const common::SharedLiveView& view) {
  gamemode::SessionHooks hooks;
  hooks.app_kind = [](std::string_view exe) -> std::optional<std::string> {
    std::optional<std::string> detected;
    // The built-in rule gives only a first guess, empty when no rule matches; kind_with_choices
    // gets it together with the current play apps and has the last word.
    if (const auto rule = verdict::background_app_rule(exe))
      detected = std::string(verdict::app_kind_word(rule->kind));
    return gamemode::kind_with_choices(gamemode::current_play_apps(), exe, std::move(detected));
  };
  hooks.suite = [](std::span<const core::ProcInfo> list) { return engine::own_suite_processes(list); };
  return gamemode::gsession_state_new(view, std::move(hooks));
}

void restore_game_mode_leftovers(const std::filesystem::path& data_dir) {
  restore_saved_affinities(data_dir);
  std::error_code ignored;
  // The state file marks that there is something to put back. With the error code, exists()
  // answers false on a failure instead of throwing, so a folder that cannot be read does not stop
  // the start-up.
  if (std::filesystem::exists(data_dir / gamemode::kOneDriveStateFile, ignored))
    gamemode::onedrive_reopen(data_dir);
  if (std::filesystem::exists(data_dir / gamemode::kNotifStateFile, ignored))
    gamemode::notif_restore(data_dir);
  // Called without a test for a state file, unlike the two steps above.
  gamemode::closeapps_reopen(data_dir);
}

void restore_timer_and_affinities_at_exit() {
  gamemode::liveboost_restore_timer();
  gamemode::stream_affinity_restore();
}

void release_game_mode_at_exit() {
  // Without a session this step is skipped, and the rest is still put back.
  if (const auto session = gamemode::game_session()) gamemode::gsession_exit(*session);
  gamemode::notif_restore();
  gamemode::onedrive_reopen();
  gamemode::closeapps_reopen();
  // Comes last, because the calls above are what start the reopening it waits for.
  wait_for_game_mode_reopening();
}

// The result is dropped on purpose: when the 20 seconds run out, the exit goes on all the same.
void wait_for_game_mode_reopening() { (void)gamemode::wait_for_reopen(kReopenWaitAtExit); }

GameModeActions gamemode_actions(const gamemode::SharedGameSession& state) {
  GameModeActions actions;
  // Read once here and copied into the closures that need it, so a table keeps the folder it was
  // built with.
  const std::filesystem::path data_dir = core::data_dir();
  actions.playapps = [data_dir](bool refresh, bool running) {
    return gamemode::playapps_view(data_dir, refresh, running);
  };
  actions.set_playapps = [data_dir](const base::Json& body, bool running) {
    return gamemode::api_playapps(data_dir, body, running);
  };
  actions.liveboost = [] { return gamemode::liveboost_status(); };
  actions.set_liveboost = [](const base::Json& body) {
    // Looked up on each call, not when the table is built, so the action begins to work as soon as
    // there is a view.
    const common::SharedLiveView view = preference_view();
    return view ? gamemode::api_liveboost(*view, body) : not_ready();
  };
  actions.purge_standby = [] { return gamemode::api_liveboost_purge(); };
  actions.play_notif = [data_dir](bool on, bool running) {
    const common::SharedLiveView view = preference_view();
    return view ? gamemode::api_play_notif(*view, data_dir, on, running) : not_ready();
  };
  // Without the session state its three actions stay unset and the others are still handed out;
  // the routes answer for the unset ones themselves.
  if (!state) return actions;
  actions.gsession = [state] { return gamemode::gsession_view(*state); };
  actions.gsession_procs = [state] { return gamemode::gsession_procs_view(*state); };
  actions.set_gsession = [state](const base::Json& body, bool running) {
    return gamemode::api_gsession(*state, body, running);
  };
  return actions;
}

// The routes are offered in every case, since each handler has a reply of its own for an unset
// action.
bool has_gamemode_routes(const ServerContext&) { return true; }

HttpReply gsession_route(const HttpRequest& request, const ServerContext& context) {
  const auto& action = context.gamemode.gsession;
  return json_reply_status(request, context, action ? action() : base::Json::object(), 200);
}

HttpReply gsession_procs_route(const HttpRequest& request, const ServerContext& context) {
  const auto& action = context.gamemode.gsession_procs;
  // The fallback keeps the "procs" key with an empty list, so the reply has the same shape as a
  // session without processes.
  return json_reply_status(request, context, action ? action() : base::Json{{"procs", base::Json::array()}},
                           200);
}

HttpReply gsession_post_route(const PostCall& call) {
  const auto& action = call.context.gamemode.set_gsession;
  if (!action) return json_reply_status(call.request, call.context, base::Json{{"ok", false}}, 200);
  // Whether a game runs is asked now, at the request, and handed to the action along with the
  // body.
  return json_reply_status(call.request, call.context, action(call.body, game_running(call.context)), 200);
}

HttpReply playapps_route(const HttpRequest& request, const ServerContext& context) {
  const auto& action = context.gamemode.playapps;
  const bool refresh = query_flag(request.target, "refresh");
  // Here too the fallback keeps its list, empty, under "apps".
  return json_reply_status(
      request, context,
      action ? action(refresh, game_running(context)) : base::Json{{"apps", base::Json::array()}}, 200);
}

HttpReply playapps_post_route(const PostCall& call) {
  const auto& action = call.context.gamemode.set_playapps;
  if (!action) return json_reply_status(call.request, call.context, base::Json{{"ok", false}}, 200);
  return json_reply_status(call.request, call.context, action(call.body, game_running(call.context)), 200);
}

HttpReply liveboost_route(const HttpRequest& request, const ServerContext& context) {
  const auto& action = context.gamemode.liveboost;
  return json_reply_status(request, context, action ? action() : base::Json::object(), 200);
}

HttpReply liveboost_post_route(const PostCall& call) {
  const auto& action = call.context.gamemode.set_liveboost;
  if (!action) return json_reply_status(call.request, call.context, base::Json{{"ok", false}}, 200);
  return json_reply_status(call.request, call.context, action(call.body), 200);
}

// The body is not read: the post itself is the whole order.
HttpReply liveboost_purge_route(const PostCall& call) {
  const auto& action = call.context.gamemode.purge_standby;
  if (!action) return json_reply_status(call.request, call.context, base::Json{{"ok", false}}, 200);
  return json_reply_status(call.request, call.context, action(), 200);
}

HttpReply play_notif_route(const PostCall& call) {
  const auto& action = call.context.gamemode.play_notif;
  if (!action) return json_reply_status(call.request, call.context, base::Json{{"ok", false}}, 200);
  // A body where "on" is missing or is not a boolean counts as off.
  const bool on = base::json_bool(base::json_member(call.body, "on")).value_or(false);
  return json_reply_status(call.request, call.context, action(on, game_running(call.context)), 200);
}

}  // namespace vq::app
