/*
 * Applies one fix at a time, each inside a change point of its own, and serves the change history
 * and its reverts. fix_actions hands the routes closures over the shared back end; a posted fix
 * goes from fix_route to api_fix, which reads the check row, opens a change point, runs the fix,
 * labels the point if something was recorded, and commits. The fix, the history view and the
 * revert share the one context that program_fix_context builds on first use. The row is read
 * before the fix runs, so that the label can show the value held until then.
 */
#include "app/fix_routes.h"

#include <fmt/format.h>

#include <functional>

#include "analysis/analysis_worker.h"
#include "app/body_values.h"
#include "app/replies.h"
#include "base/file_path.h"
#include "base/json_lookup.h"
#include "common/shown_value.h"
#include "engine/own_suite.h"
#include "fixes/history_view.h"
#include "fixes/program_services.h"
#include "fixes/revert.h"
#include "fixes/run_fix.h"
#include "tweaks/app_settings_files.h"

namespace vq::app {
namespace {

using base::Json;

// The MPO buttons stand for one row whatever the analysis holds.
Json mpo_row(bool off) {
  Json row = Json::object();
  row["name"] = "MPO (Multiplane Overlay)";
  // The value is the state the button is about to leave: mpo_off gives "Encendido" with "Apagado"
  // recommended, so the label reads as a change from the first to the second.
  row["value"] = off ? "Encendido" : "Apagado";
  row["rec"] = off ? "Apagado" : "Encendido";
  return row;
}

// The two MPO ids are answered before the analysis is looked at; another id without a row gives
// {}.
Json row_of(common::Backend& backend, const std::string& id) {
  if (id == "mpo_off") return mpo_row(true);
  if (id == "mpo_on") return mpo_row(false);
  return find_check_row(backend, id);
}

// Entries that are not objects are skipped, and the first match wins when an id is repeated. The
// row is returned as a copy, so it outlives the analysis passed in.
std::optional<Json> first_row(const std::optional<Json>& analysis, const std::string& id) {
  if (!analysis) return std::nullopt;
  for (const Json& row : base::json_get_array(*analysis, "checks")) {
    if (row.is_object() && base::json_text(base::json_member(row, "id")) == id) return row;
  }
  return std::nullopt;
}

std::string processor_name(common::Backend& backend) {
  const Json facts = backend.live->analysis_info.snapshot();
  return std::string(base::json_text(base::json_member(facts, "cpu")).value_or(""));
}

// Drops spaces, colons and arrows from the end, in whatever mix, until another character ends the
// text: "Name: → " loses the space, the arrow, the next space and the colon, and becomes "Name".
void strip_label_end(std::string& label) {
  constexpr std::string_view kArrow = "→";
  while (!label.empty()) {
    if (label.back() == ' ' || label.back() == ':') {
      label.pop_back();
    } else if (label.ends_with(kArrow)) {
      // The arrow takes several bytes in UTF-8, so it is cut as a whole; popping one byte would
      // leave a broken character.
      label.resize(label.size() - kArrow.size());
    } else {
      break;
    }
  }
}

using base::member_or_null;

// The apps' settings files; the program's own processes and its siblings' are never counted as the
// app running.
void add_app_file_services(fixes::FixServices& services) {
  // Both closures below that need the filter keep a copy of it, as this local is gone when they
  // run.
  const tweaks::SuiteFilter suite = [](std::span<const core::ProcInfo> list) {
    return engine::own_suite_processes(list);
  };
  services.app_settings_file = [](std::string_view id) -> std::optional<std::string> {
    const auto file = tweaks::hwacc_targets(id);
    return file ? std::optional(base::path_to_utf8(*file)) : std::nullopt;
  };
  services.app_running = [suite](std::string_view process) {
    // The call takes a list of names, hence an array of one.
    const std::string_view names[] = {process};
    return tweaks::which_processes_run(names, suite);
  };
  services.backup_app_file = [](const std::string& file, std::string_view id,
                                std::string& error) -> std::optional<std::string> {
    const auto copy = tweaks::backup_app_file(base::path_from_utf8(file), id);
    if (!copy) {
      error = copy.error();
      return std::nullopt;
    }
    return base::path_to_utf8(*copy);
  };
  services.edge_enable = [suite](const std::function<void(const base::Json&)>& before_write) {
    const tweaks::EdgeFixOutcome outcome = tweaks::hwacc_edge_enable(suite, before_write);
    fixes::EdgeEnableOutcome result;
    // An outcome that holds neither a failure nor an item leaves the result with both fields at
    // their defaults.
    if (const auto* failed = std::get_if<base::Failure>(&outcome)) result.error = failed->message;
    if (const auto* item = std::get_if<base::Json>(&outcome)) result.item = *item;
    return result;
  };
}

}  // namespace

// find_check_row is required beside the three route actions, because the consent details of a fix
// call it without a test.
bool has_fix_routes(const ServerContext& context) {
  const FixActions& fixes = context.fixes;
  return fixes.fix && fixes.history && fixes.revert && fixes.find_check_row;
}

Json find_check_row(common::Backend& backend, const std::string& id) {
  // This run's analysis first, else the saved one; never both locks at once.
  if (auto row = first_row(backend.analysis.snapshot(), id)) return *row;
  // The saved analysis is also asked when this run's analysis exists but has no row with the id.
  if (auto row = first_row(backend.saved_analysis.snapshot(), id)) return *row;
  return Json::object();
}

// A recommendation counts when it is a number, zero included, or a text that is not empty; a
// boolean, a list or null gives the bare name.
std::string fix_label(const std::string& name, const Json& row) {
  const Json rec = member_or_null(row, "rec");
  const bool has_rec = rec.is_number() || (rec.is_string() && !rec.get_ref<const std::string&>().empty());
  if (!has_rec) return name;
  const std::string before = common::shown_value(member_or_null(row, "value"), "—");
  const std::string after = common::shown_value(rec);
  // A row read before the last undo's new analysis ended may already show the recommended value: the
  // value before this fix is then unknown, and "Activado → Activado" would say nothing changed.
  std::string label =
      before == after ? fmt::format("{} → {}", name, after) : fmt::format("{}: {} → {}", name, before, after);
  // An empty text after the arrow would leave "name →" hanging; the end is trimmed back to the
  // last real word.
  strip_label_end(label);
  return label;
}

Json api_fix(fixes::FixContext& context, common::Backend& backend, const std::string& id) {
  const Json row = row_of(backend, id);
  // Without a row, or with one that has no name, the id itself titles the change point.
  const std::string name = std::string(base::json_text(base::json_member(row, "name")).value_or(id));
  const std::string cpu = processor_name(backend);
  context.history.begin(fmt::format("Corrección: {}", name), "correccion");
  // Counted after begin and before the fix, so that a higher count later can come only from what
  // was recorded in between.
  const std::size_t items_before = context.history.open_item_count();
  Json reply = fixes::run_fix(context, id, cpu);
  // A fix that found nothing to change, or only sent keys to another program, recorded no item: its
  // label alone would list a change that never happened.
  if (base::json_bool(base::json_member(reply, "ok")) == true &&
      context.history.open_item_count() > items_before)
    context.history.add_label(fix_label(name, row));
  // Reached after a failed reply too, so that the point opened above does not stay open for the
  // next change.
  context.history.commit();
  const std::function<bool()>& start_analysis = context.services.start_analysis;
  // The service may be unset, which adds no message. A refusal to start leaves the reply's "ok" as
  // the fix set it.
  if (start_analysis && !start_analysis()) reply["analysis_msg"] = std::string(fixes::kAnalysisNotStarted);
  return reply;
}

Json fix_consent_details(const PostCall& call) {
  const Json row = call.context.fixes.find_check_row(body_text(call.body, "id"));
  Json details = Json::object();
  details["id"] = body_value(call.body, "id");
  details["ajuste"] = member_or_null(row, "name");
  details["valor_actual"] = member_or_null(row, "value");
  details["nuevo"] = member_or_null(row, "rec");
  return details;
}

HttpReply fix_route(const PostCall& call) {
  return post_reply(call, call.context.fixes.fix(body_text(call.body, "id")));
}

HttpReply history_route(const HttpRequest& request, const ServerContext& context) {
  return json_reply_status(request, context, context.fixes.history(), 200);
}

HttpReply history_revert_route(const PostCall& call) {
  return post_reply(call, call.context.fixes.revert(call.body));
}

// Undoes everything, whatever the body says.
HttpReply revert_all_route(const PostCall& call) {
  return post_reply(call, call.context.fixes.revert(Json{{"point", 0}}));
}

// The first call builds the context and later calls return the same one, whatever back end they
// pass. The language makes simultaneous first calls wait for a single construction.
fixes::FixContext& program_fix_context(const common::SharedBackend& backend) {
  static fixes::FixContext context = [&backend] {
    fixes::FixServices services = fixes::program_fix_services();
    // The services copy the back-end handle, since they live as long as the static context while
    // the reference captured outside is good only during this construction.
    services.analysis_info = [backend] { return common::cached_info(*backend); };
    services.start_analysis = [backend] { return analysis::start_analysis_worker(backend); };
    add_app_file_services(services);
    services.is_game_running = [view = backend->live] { return common::is_game_running(*view); };
    return fixes::FixContext{history::history_store(), history::load_change_backup(), std::move(services)};
  }();
  return context;
}

FixActions fix_actions(const common::SharedBackend& backend) {
  FixActions actions;
  actions.find_check_row = [backend](const std::string& id) { return find_check_row(*backend, id); };
  actions.fix = [backend](const std::string& id) {
    // The change backup is read before the fix records into it.
    (void)history::load_change_backup();
    return api_fix(program_fix_context(backend), *backend, id);
  };
  actions.history = [backend] { return fixes::history_view(program_fix_context(backend)); };
  actions.revert = [backend](const Json& body) {
    return fixes::revert_change_point(program_fix_context(backend), body);
  };
  return actions;
}

}  // namespace vq::app
