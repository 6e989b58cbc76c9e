#include "app/home_routes.h"

#include "analysis/game_config_choice.h"
#include "app/body_values.h"
#include "app/replies.h"
#include "app/request_helpers.h"
#include "base/json_lookup.h"
#include "checks/optimize_state.h"
#include "core/data_folder.h"
#include "gamesettings/game_config_analysis.h"
#include "gamesettings/game_config_plan.h"
#include "gamesettings/settings_file_search.h"
#include "history/history_store.h"
#include "home/green_refresh.h"
#include "home/home_dismiss.h"
#include "home/home_reply.h"
#include "home/optimize_plan.h"
#include "home/play_sessions.h"
#include "home/render_workers.h"
#include "home/render_workers_write.h"
#include "tweaks/slim_state.h"
#include "tweaks/slim_status.h"
#include "tweaks/slim_status_build.h"

namespace vq::app {
namespace {

home::HomeSources machine_home_sources(const common::SharedBackend& backend) {
  home::HomeSources sources;
  sources.data_folder = core::data_dir();
  sources.load_sessions = [folder = sources.data_folder] { return home::load_sessions(folder); };
  sources.list_game_config_files = [backend] {
    return analysis::list_game_config_files(*backend, analysis::machine_config_file_sources());
  };
  sources.is_game_running = [backend] { return common::is_game_running(*backend->live); };
  sources.driver = [backend]() -> std::optional<std::string> {
    const base::Json snapshot = common::nvml_snapshot(*backend);
    const auto driver = base::json_text(base::json_member(snapshot, "driver"));
    if (!driver) return std::nullopt;
    return std::string(*driver);
  };
  sources.game_process = [backend] { return common::game_process_info(*backend->live); };
  return sources;
}

home::RwcSources machine_rwc_sources(const common::SharedBackend& backend) {
  home::RwcSources sources;
  sources.game_config_context = [backend] { return analysis::game_config_context(*backend); };
  sources.list_game_config_files = [backend] {
    return analysis::list_game_config_files(*backend, analysis::machine_config_file_sources());
  };
  sources.is_game_running = [backend] { return common::is_game_running(*backend->live); };
  return sources;
}

home::RwcWriter machine_rwc_writer(const common::SharedBackend& backend) {
  home::RwcWriter writer;
  writer.backup_folder = core::data_dir() / "respaldos_juego";
  writer.apply_edits = gamesettings::apply_game_config_edits;
  writer.record_backups = [](const base::Json& backups) { history::record_gamecfg_backup(backups); };
  writer.begin_change = [](std::string_view title, std::string_view source) {
    history::history_begin(title, source);
  };
  writer.add_label = [](std::string_view label) { history::history_add_label(label); };
  writer.commit_change = [] { history::history_commit(); };
  writer.refresh_green = [backend] { home::start_green_refresh(backend); };
  return writer;
}

home::GamePlanSources machine_game_plan_sources(const common::SharedBackend& backend) {
  home::GamePlanSources sources;
  const base::Json info = common::cached_info(*backend);
  const base::Json* gc_ctx = base::json_member(info, "gc_ctx");
  sources.gc_ctx = gc_ctx ? *gc_ctx : base::Json();
  sources.configuration = *backend->config.lock();
  for (const std::string& id : checks::optimize_ignored_ids(*backend)) sources.ignored_ids.push_back(id);
  sources.config_file_variants = [](const std::string& path) {
    return gamesettings::config_file_variants(path);
  };
  sources.analyze_game_config = [](const base::Json& configuration, const base::Json& context) {
    return gamesettings::analyze_game_config(configuration, context);
  };
  sources.build_game_config_plan = [](const base::Json& analysis, const base::Json& options) {
    return gamesettings::build_game_config_plan(analysis, options);
  };
  sources.is_game_running = [backend] { return common::is_game_running(*backend->live); };
  return sources;
}

home::PlanSources machine_plan_sources(const common::SharedBackend& backend) {
  home::PlanSources sources;
  const home::RwcSources rwc = machine_rwc_sources(backend);
  sources.list_game_config_files = rwc.list_game_config_files;
  sources.game_config_context = rwc.game_config_context;
  sources.game_plan_sources = [backend] { return machine_game_plan_sources(backend); };
  sources.is_game_running = rwc.is_game_running;
  sources.slim_status = [](bool game_running) {
    return tweaks::slim_status(tweaks::slim_state(), false, game_running);
  };
  sources.slim_recommended_ids = [](const base::Json& items, const base::Json& uses) {
    std::vector<std::string> ids;
    for (const auto& [id, target] : tweaks::slim_preset_plan(items, "recomendado", uses)) ids.push_back(id);
    return ids;
  };
  sources.rwc_detail = [backend, rwc] { return home::rwc_detail(*backend, rwc); };
  return sources;
}

}  // namespace

HomeActions home_actions(const common::SharedBackend& backend) {
  HomeActions actions;
  actions.home = [backend, sources = machine_home_sources(backend)] {
    return home::home_json(*backend, sources);
  };
  actions.dismiss = [backend](const base::Json& body) { return home::api_home_dismiss(*backend, body); };
  actions.sessions = [] { return home::load_sessions(core::data_dir()); };
  actions.delete_sessions = [](const base::Json& body) {
    return home::delete_sessions(core::data_dir(), body);
  };
  actions.rwc_status = [backend, sources = machine_rwc_sources(backend)] {
    return home::rwc_status_json(*backend, sources);
  };
  actions.rwc_pick = [backend, sources = machine_rwc_sources(backend)](const base::Json& body) {
    return home::rwc_pick(*backend, sources, body);
  };
  actions.rwc_apply = [backend, sources = machine_rwc_sources(backend),
                       writer = machine_rwc_writer(backend)](const base::Json& body) {
    return home::rwc_apply(*backend, sources, writer, body);
  };
  actions.optimize_preview = [backend, sources = machine_plan_sources(backend)](bool keep_fg) {
    return home::optimize_preview(*backend, sources, keep_fg);
  };
  return actions;
}

bool has_home_routes(const ServerContext& context) { return static_cast<bool>(context.home.home); }

HttpReply home_route(const HttpRequest& request, const ServerContext& context) {
  return json_reply_status(request, context, context.home.home(), 200);
}

HttpReply home_dismiss_route(const PostCall& call) {
  return json_reply_status(call.request, call.context, call.context.home.dismiss(call.body), 200);
}

}  // namespace vq::app

namespace vq::app {

HttpReply optimize_preview_route(const HttpRequest& request, const ServerContext& context) {
  const bool keep_fg = split_query(request.target, "keep_fg") == "1";
  return json_reply_status(request, context, context.home.optimize_preview(keep_fg), 200);
}

HttpReply rwc_status_route(const HttpRequest& request, const ServerContext& context) {
  return json_reply_status(request, context, context.home.rwc_status(), 200);
}

HttpReply rwc_apply_route(const PostCall& call) {
  return json_reply_status(call.request, call.context, call.context.home.rwc_apply(call.body), 200);
}

base::Json rwc_apply_consent_details(const PostCall& call) {
  return base::Json{{"value", body_value(call.body, "value")}};
}

HttpReply rwc_pick_route(const PostCall& call) {
  return json_reply_status(call.request, call.context, call.context.home.rwc_pick(call.body), 200);
}

}  // namespace vq::app
