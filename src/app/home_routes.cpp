/*
 * Builds the actions behind the start page, the play sessions, the rwc pick and the optimisation,
 * and answers most of their routes. The machine_ functions gather closures over the shared back
 * end into structs of sources, writers and services; home_actions puts these into the actions, and
 * a route turns an action's JSON into a reply. A plan change goes through a run keeper shared with
 * its status, loads the change backup, builds fresh services and writes through them, which also
 * record backups and labels in the history. The consent functions describe a change and write
 * nothing.
 */
#include "app/home_routes.h"

#include <fmt/format.h>

#include <map>
#include <memory>

#include "analysis/game_config_choice.h"
#include "app/body_values.h"
#include "app/fix_routes.h"
#include "app/replies.h"
#include "app/request_helpers.h"
#include "base/clock.h"
#include "base/json_lookup.h"
#include "base/py_json.h"
#include "checks/optimize_state.h"
#include "core/data_folder.h"
#include "core/local_time.h"
#include "driver/driver_fix_apply.h"
#include "driver/driver_session.h"
#include "fixes/run_fix.h"
#include "gamesettings/bf6_fixes.h"
#include "gamesettings/dlss_recommendation.h"
#include "gamesettings/dlss_state_file.h"
#include "gamesettings/game_config_analysis.h"
#include "gamesettings/game_config_plan.h"
#include "gamesettings/settings_file_search.h"
#include "history/history_store.h"
#include "home/green_refresh.h"
#include "home/home_dismiss.h"
#include "home/home_reply.h"
#include "home/optimize_plan.h"
#include "home/plan_apply.h"
#include "home/plan_apply_state.h"
#include "home/play_sessions.h"
#include "home/render_workers.h"
#include "home/render_workers_write.h"
#include "tweaks/slim_apply.h"
#include "tweaks/slim_state.h"
#include "tweaks/slim_status.h"
#include "tweaks/slim_status_build.h"

namespace vq::app {
namespace {

// The flag sets both records_seen and saved_review: home_actions passes true for the start page
// and false for the report, and the other sources are the same for both.
home::HomeSources machine_home_sources(const common::SharedBackend& backend, bool records_seen) {
  home::HomeSources sources;
  sources.records_seen = records_seen;
  sources.saved_review = records_seen;  // the start page; the report keeps to the live analysis
  sources.data_folder = core::data_dir();
  // Keeps its own copy of the folder, since the struct it is read from is moved or copied away
  // after the return.
  sources.load_sessions = [folder = sources.data_folder] { return home::load_sessions(folder); };
  sources.list_game_config_files = [backend] {
    return analysis::list_game_config_files(*backend, analysis::machine_config_file_sources());
  };
  sources.is_game_running = [backend] { return common::is_game_running(*backend->live); };
  sources.driver = [backend]() -> std::optional<std::string> {
    const base::Json snapshot = common::nvml_snapshot(*backend);
    const auto driver = base::json_text(base::json_member(snapshot, "driver"));
    // No text under "driver" gives an empty optional, which keeps an unknown version apart from an
    // empty one.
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
  // The same folder name is used by machine_change_services, so the backups of a single pick and
  // of a whole plan lie together.
  writer.backup_folder = core::data_dir() / "respaldos_juego";
  writer.apply_edits = gamesettings::apply_game_config_edits;
  writer.record_backups = [](const base::Json& backups) { history::record_gamecfg_backup(backups); };
  // The writer works on the change history in three steps: begin_change opens a point, add_label
  // describes it and commit_change closes it, so they have to be called in that order.
  writer.begin_change = [](std::string_view title, std::string_view source) {
    history::history_begin(title, source);
  };
  writer.add_label = [](std::string_view label) { history::history_add_label(label); };
  writer.commit_change = [] { history::history_commit(); };
  writer.refresh_green = [backend] { home::start_green_refresh(backend); };
  return writer;
}

// Mixes two kinds of source: the context, the configuration and the ignored ids are copied now,
// while the closures do their work when called. The struct therefore describes the moment of this
// call and should not be kept for a later plan.
home::GamePlanSources machine_game_plan_sources(const common::SharedBackend& backend) {
  home::GamePlanSources sources;
  const base::Json info = common::cached_info(*backend);
  const base::Json* gc_ctx = base::json_member(info, "gc_ctx");
  // The pointer leads into the local `info`, so the value is copied; without a context the source
  // holds JSON null.
  sources.gc_ctx = gc_ctx ? *gc_ctx : base::Json();
  // Copied under the lock, which is let go at the end of this statement, so the analysis later
  // works on its own copy without blocking others.
  sources.configuration = *backend->config.lock();
  for (const std::string& id : checks::optimize_ignored_ids(*backend)) sources.ignored_ids.push_back(id);
  sources.config_file_variants = [](const std::string& path) {
    return gamesettings::config_file_variants(path);
  };
  sources.analyze_game_config = [](const base::Json& configuration, const base::Json& context) {
    // The advised mode is asked at each call here and again for the plan below, so a change of
    // mode is followed without building new sources.
    return gamesettings::analyze_game_config(configuration, context, gamesettings::dlss_advised_mode());
  };
  sources.build_game_config_plan = [](const base::Json& analysis, const base::Json& options) {
    return gamesettings::build_game_config_plan(analysis, options, gamesettings::dlss_advised_mode());
  };
  sources.is_game_running = [backend] { return common::is_game_running(*backend->live); };
  return sources;
}

home::PlanSources machine_plan_sources(const common::SharedBackend& backend) {
  home::PlanSources sources;
  // The plan and the rwc detail share these sources, so both look at the same configuration files
  // and the same running-game test.
  const home::RwcSources rwc = machine_rwc_sources(backend);
  sources.list_game_config_files = rwc.list_game_config_files;
  sources.game_config_context = rwc.game_config_context;
  // Wrapped in a closure because machine_game_plan_sources copies its values at once: each plan
  // then starts from the current configuration, even though the preview keeps one PlanSources for
  // its whole life.
  sources.game_plan_sources = [backend] { return machine_game_plan_sources(backend); };
  sources.is_game_running = rwc.is_game_running;
  // A status another request is building is waited for, as this one would build it: without it the plan
  // would list no Windows step and could call the PC optimised.
  sources.slim_status = [](bool game_running) {
    return tweaks::slim_status_waiting(tweaks::slim_state(), false, game_running);
  };
  sources.slim_recommended_ids = [](const base::Json& items, const base::Json& uses) {
    std::vector<std::string> ids;
    // The preset plan gives pairs of id and target; the targets are left out, as this list needs
    // the ids alone.
    for (const auto& [id, target] : tweaks::slim_preset_plan(items, "recomendado", uses)) ids.push_back(id);
    return ids;
  };
  sources.rwc_detail = [backend, rwc] { return home::rwc_detail(*backend, rwc); };
  return sources;
}

// Writes the frame-rate limit of the driver's global profile and saves it, keeping what it held.
base::Result<base::Json> set_global_driver_setting(
    std::uint32_t setting, std::uint32_t value, const std::function<void(const base::Json&)>& before_write) {
  base::Result<sys::DriverSession> session = driver::open_driver_session();
  if (!session) return base::failure(session.error());
  // The undo record is made from the value read before the write; read afterwards, it would hold
  // the new value and undo nothing.
  const base::Json undo = driver::driver_undo_record(setting, session->read_setting_source(setting));
  // The caller gets the undo record before the driver is touched, so it can be stored even if the
  // program ends during the write.
  if (before_write) before_write(undo);
  std::optional<sys::DriverWriteError> error = session->set_dword(sys::DriverProfile::global, setting, value);
  // Saved only after a write that went through; the first error is the one kept, so a failed write
  // is not hidden by the result of a save.
  if (!error) error = session->save();
  // Closed before the error is looked at, so the session ends on both outcomes.
  session->close();
  if (error) return base::failure(error->message);
  return undo;
}

home::Bf6WriteOutcome write_bf6_settings(const std::vector<std::string>& ids,
                                         const gamesettings::GameConfigBackupsMade& backups_made) {
  const gamesettings::Bf6FixOutcome outcome =
      gamesettings::apply_bf6_fixes(ids, [&](const gamesettings::Bf6Backup& backup) {
        // Each backup is passed on as a list of one, the moment it is reported, so the history
        // hears of it without waiting for the remaining fixes.
        backups_made(base::Json::array({base::Json{{"path", backup.path}, {"backup", backup.backup}}}));
      });
  return home::Bf6WriteOutcome{outcome.error, outcome.changed};
}

// Waits for a status another request is building, so that no tweak is passed over for want of it.
home::TweaksOffOutcome switch_off_tweaks(const std::vector<std::string>& ids, bool game_running) {
  tweaks::SlimState& state = tweaks::slim_state();
  const base::Json status = tweaks::slim_status_waiting(state, false, game_running);
  std::map<std::string, base::Json> items_by_id;
  // Indexed by id for the apply step; if an id came twice, the later item would replace the
  // earlier one.
  for (const base::Json& item : base::json_get_array(status, "items"))
    items_by_id[base::json_get_text(item, "id")] = item;
  std::vector<tweaks::ApplyPair> pairs;
  // Every id is paired with "off", also one the status does not list; slim_apply_items receives
  // both and decides what to do with it.
  for (const std::string& id : ids) pairs.emplace_back(id, "off");
  const tweaks::ApplyOutcome outcome = tweaks::slim_apply_items(state, items_by_id, pairs);
  // Saved whether or not some items gave errors, as others may have been changed by then.
  tweaks::slim_state_save(state);
  // The status built above describes the tweaks before this change, so it is dropped and the next
  // reader gets a new one.
  tweaks::forget_slim_status(state);
  return home::TweaksOffOutcome{outcome.done, outcome.errors};
}

void follow_upscaler_mode() {
  // The lock is held until the end of the function, so the state that is saved is the one that was
  // just re-armed. Nothing is written when the mode change left the state as it was.
  auto state = gamesettings::dlss_state().lock();
  if (home::rearm_dlss_after_mode_change(*state)) gamesettings::save_dlss_state(*state);
}

// Built anew for each apply or re-apply, unlike the sources of the preview, which are made once
// with the actions.
home::PlanChangeServices machine_change_services(const common::SharedBackend& backend) {
  home::PlanChangeServices services;
  services.plan = machine_plan_sources(backend);
  services.cpu_name = [backend] {
    const base::Json facts = backend->live->analysis_info.snapshot();
    return std::string(base::json_text(base::json_member(facts, "cpu")).value_or(""));
  };
  services.run_fix = [backend](const std::string& id, const std::string& cpu) {
    // Calls run_fix directly and not api_fix, which would open and commit a change point and start
    // an analysis for every step; here the plan itself opens and closes the point through the
    // services below. The context is the one the single fixes use, so both write to the same
    // history.
    return fixes::run_fix(program_fix_context(backend), id, cpu);
  };
  services.apply_bf6 = write_bf6_settings;
  services.set_driver_setting = set_global_driver_setting;
  services.backup_folder = core::data_dir() / "respaldos_juego";
  services.apply_edits = gamesettings::apply_game_config_edits;
  services.upscaler_mode_written = follow_upscaler_mode;
  services.switch_off_tweaks = [backend](const std::vector<std::string>& ids) {
    // Whether a game runs is asked when the tweaks are switched off, not when the services are
    // built, as one may have started in between.
    return switch_off_tweaks(ids, common::is_game_running(*backend->live));
  };
  // The record closures write to the same history as the begin, label and commit closures below,
  // so files, driver settings and labels can end up in one change point.
  services.record_backups = [](const base::Json& backups) { history::record_gamecfg_backup(backups); };
  services.record_driver_change = [](const base::Json& records) { history::record_nvdrs_change(records); };
  services.retract_driver_change = [](const base::Json& records) { history::retract_nvdrs_change(records); };
  services.begin_change = [](std::string_view title, std::string_view source) {
    history::history_begin(title, source);
  };
  services.add_label = [](std::string_view label) { history::history_add_label(label); };
  services.commit_change = [] { history::history_commit(); };
  services.refresh_green = [backend] { home::start_green_refresh(backend); };
  services.local_time = [] { return core::format_local_time(base::now_unix_secs(), "%Y-%m-%d %H:%M"); };
  return services;
}

}  // namespace

// The closures hold the back-end handle and their sources by value, so they stay good after this
// function returns. Sources captured here are built once, and what has to be current is read by
// the closures inside them.
HomeActions home_actions(const common::SharedBackend& backend) {
  HomeActions actions;
  actions.home = [backend, sources = machine_home_sources(backend, true)] {
    return home::home_json(*backend, sources);
  };
  actions.report_home = [backend, sources = machine_home_sources(backend, false)] {
    return home::home_json(*backend, sources);
  };
  actions.dismiss = [backend](const base::Json& body) { return home::api_home_dismiss(*backend, body); };
  // The folder is asked for on each call here, while the home sources keep the one they were built
  // with.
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
  // One apply or re-apply at a time, and how each last ended, for a page opened while it runs.
  const auto runs = std::make_shared<home::PlanChangeRuns>();
  // Apply, re-apply and status hold the same run keeper through the shared pointer; with one each,
  // two changes could run together and the status would know of neither.
  actions.optimize_apply = [backend, runs](const base::Json& body) {
    return runs->run(
        home::PlanChangeKind::apply,
        [&] {
          // The change backup is read before the fixes record into it.
          (void)history::load_change_backup();
          return home::optimize_apply(*backend, machine_change_services(backend), body);
        },
        home::apply_busy_reply());
  };
  actions.optimize_reapply = [backend, runs] {
    return runs->run(
        home::PlanChangeKind::reapply,
        [&] {
          (void)history::load_change_backup();
          return home::optimize_reapply_changed(*backend, machine_change_services(backend));
        },
        home::reapply_busy_reply());
  };
  actions.optimize_status = [runs] { return runs->status(); };
  return actions;
}

// One test stands for the whole group: home_actions sets all its actions together, so when `home`
// is set the other handlers can call theirs untested.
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
  // Only the exact text "1" keeps it; "true", an empty value or a missing parameter all count as
  // no.
  const bool keep_fg = split_query(request.target, "keep_fg") == "1";
  return json_reply_status(request, context, context.home.optimize_preview(keep_fg), 200);
}

HttpReply rwc_status_route(const HttpRequest& request, const ServerContext& context) {
  return json_reply_status(request, context, context.home.rwc_status(), 200);
}

HttpReply rwc_apply_route(const PostCall& call) {
  return json_reply_status(call.request, call.context, call.context.home.rwc_apply(call.body), 200);
}

// Shows the value as the body holds it, before rwc_pick or rwc_apply has judged it.
base::Json rwc_apply_consent_details(const PostCall& call) {
  return base::Json{{"value", body_value(call.body, "value")}};
}

HttpReply optimize_apply_route(const PostCall& call) {
  return json_reply_status(call.request, call.context, call.context.home.optimize_apply(call.body), 200);
}

HttpReply optimize_status_route(const HttpRequest& request, const ServerContext& context) {
  return json_reply_status(request, context, context.home.optimize_status(), 200);
}

// Takes nothing from the body, as the re-apply action has no parameters.
HttpReply optimize_reapply_route(const PostCall& call) {
  return json_reply_status(call.request, call.context, call.context.home.optimize_reapply(), 200);
}

// What the consent line says the optimisation will change: the plan's steps by name and its game
// settings "label: from → to". The line is a stored record, so its values keep the record's own
// writing ("None", "True"), not the page's words.
base::Json optimize_consent_details(const PostCall& call) {
  // The plan is built again from the same preview the page uses, with the flag from this body, so
  // the line tells what the plan holds at the moment of consent.
  const base::Json plan = call.context.home.optimize_preview(body_flag(call.body, "keep_fg"));
  base::Json steps = base::Json::array();
  // A plan without a list of steps, such as an error reply, leaves the array empty and the details
  // still complete.
  if (const base::Json* list = base::json_array(base::json_member(plan, "steps"))) {
    for (const base::Json& step : *list) {
      const base::Json* name = step.is_object() ? base::json_member(step, "name") : nullptr;
      // A step without a name is kept as null, so the number of entries still equals the number of
      // steps.
      steps.push_back(name ? *name : base::Json());
    }
  }
  base::Json game = base::Json::array();
  if (const base::Json* list = base::json_array(base::json_member(plan, "game_changes"))) {
    for (const base::Json& change : *list) {
      // A missing member, or a change that is not an object, is written as JSON null, which reads
      // "None". A change with label "VSync", from true and to false gives "VSync: True → False".
      const auto written = [&change](const char* key) {
        const base::Json* value = change.is_object() ? base::json_member(change, key) : nullptr;
        return base::py_str_plain(value ? *value : base::Json());
      };
      game.push_back(fmt::format("{}: {} → {}", written("label"), written("from"), written("to")));
    }
  }
  return base::Json{{"perfil", body_value(call.body, "profile")}, {"windows_nvidia", steps}, {"juego", game}};
}

// The body is not consulted: the details are one fixed word, as the re-apply decides for itself
// what has changed.
base::Json reapply_consent_details(const PostCall&) { return base::Json{{"accion", "reapply_changed"}}; }

HttpReply rwc_pick_route(const PostCall& call) {
  return json_reply_status(call.request, call.context, call.context.home.rwc_pick(call.body), 200);
}

}  // namespace vq::app
