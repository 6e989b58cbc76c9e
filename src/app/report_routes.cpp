#include "app/report_routes.h"

#include <thread>

#include "analysis/analysis_builder.h"
#include "analysis/analysis_setup.h"
#include "analysis/analysis_worker.h"
#include "app/body_values.h"
#include "app/replies.h"
#include "app/request_helpers.h"
#include "base/clock.h"
#include "core/own_process.h"
#include "gamemode/quiet_notifications.h"
#include "hardware/cpu_topology.h"
#include "report/manual.h"
#include "report/report_data.h"
#include "report/report_html.h"
#include "report/report_pdf.h"
#include "tweaks/restore_point.h"
#include "tweaks/shader_cache.h"
#include "tweaks/slim_state.h"
#include "tweaks/slim_status.h"

namespace vq::app {
namespace {

using base::Json;

template <typename F>
std::function<Json()> or_empty(const F& action) {
  if (!action) return {};
  return [action] { return action(); };
}

report::ReportSources report_sources(const ServerContext& context, const common::SharedBackend& backend) {
  report::ReportSources sources;
  sources.has_backend = backend != nullptr;
  if (!backend) return sources;
  sources.is_game_running = context.actions.is_game_running;
  sources.is_admin = [] { return core::has_admin_rights(); };
  sources.startup_status = or_empty(context.actions.startup_status);
  sources.efficiency_core_mask = [] { return hardware::efficiency_core_mask(); };
  sources.analysis_status = or_empty(context.analysis.report_checks);
  sources.try_begin_analysis = [backend] { return analysis::try_begin_analysis(*backend); };
  sources.run_analysis = [backend] {
    if (const auto setup = analysis::analysis_setup())
      analysis::run_analysis(*backend, *setup, analysis::analysis_builder);
  };
  sources.analysis_running = [backend] { return analysis::analysis_running(*backend); };
  if (const auto sysinfo = context.machine.sysinfo) sources.sysinfo = [sysinfo] { return sysinfo(false); };
  sources.slim_status = [](bool running) {
    return tweaks::slim_status(tweaks::slim_state(), false, running);
  };
  sources.playapps = context.gamemode.playapps
                         ? std::function<Json(bool)>([apps = context.gamemode.playapps](bool running) {
                             return apps(false, running);
                           })
                         : std::function<Json(bool)>();
  sources.gsession = or_empty(context.gamemode.gsession);
  if (const auto pads = context.pads.status) sources.pad_status = [pads] { return pads(false); };
  sources.gpuoc_state = or_empty(context.driver.gpuoc_state);
  sources.shader_cache = [] { return tweaks::shadercache_view(); };
  sources.restore_point = [] { return tweaks::restorepoint_view(); };
  sources.hardware_advice = or_empty(context.actions.hardware_advice);
  sources.home = or_empty(context.home.report_home);
  sources.rwc_status = or_empty(context.home.rwc_status);
  sources.sessions = or_empty(context.home.sessions);
  sources.history = or_empty(context.fixes.history);
  if (const auto view = context.matches.view)
    sources.matches = [view] { return view(std::nullopt, std::nullopt, "all"); };
  sources.nettest = or_empty(context.network.nettest_state);
  sources.liveboost = or_empty(context.gamemode.liveboost);
  sources.notif_quiet = [] { return gamemode::notif_quiet_pref(); };
  sources.live_snapshot = [view = backend->live] { return *view->snapshot.lock(); };
  sources.now_unix_secs = [] { return base::now_unix_secs(); };
  sources.sleep = [](std::chrono::milliseconds length) { std::this_thread::sleep_for(length); };
  return sources;
}

report::ManualMaker manual_maker(const ServerContext& context) {
  return {context.open_addresses.mail, context.open_addresses.donate, context.open_addresses.maker_site};
}

bool wants_print(std::string_view target) {
  const auto query_at = target.find('?');
  return query_at != std::string::npos && target.find("print=1", query_at) != std::string::npos;
}

std::string body_lang(const Json& body) {
  const std::string lang = body_text(body, "lang");
  return lang.empty() ? "es" : lang;
}

}  // namespace

ReportActions report_actions(const ServerContext& context, const common::SharedBackend& backend) {
  ReportActions actions;
  actions.gather = [sources = report_sources(context, backend)] {
    return report::gather_report_data(sources);
  };
  report::ReportSources now = report_sources(context, backend);
  now.wait_for_parts = false;
  actions.gather_now = [sources = std::move(now)] { return report::gather_report_data(sources); };
  return actions;
}

bool has_report(const ServerContext& context) { return static_cast<bool>(context.report.gather); }

namespace {

HttpReply report_page_of(const HttpRequest& request, const ServerContext& context, const Json& record) {
  const std::string lang = split_query(request.target, "lang").value_or("");
  return text_reply(report::render_report_html(record, lang, wants_print(request.target),
                                               context.open_addresses.maker_site),
                    kHtmlType, 200);
}

}  // namespace

HttpReply report_page_route(const HttpRequest& request, const ServerContext& context) {
  return report_page_of(request, context, context.report.gather());
}

// The page of a PDF export is asked for by the browser while the export holds its place: it is
// answered too, with what is known now.
HttpReply report_page_now_route(const HttpRequest& request, const ServerContext& context) {
  const auto& gather = context.report.gather_now ? context.report.gather_now : context.report.gather;
  return report_page_of(request, context, gather());
}

HttpReply report_pdf_route(const PostCall& call) {
  const std::string lang = body_lang(call.body);
  const base::Place place(report::pdf_export_places());
  if (!place) return json_reply(report::pdf_exports_busy(report::report_is_english(lang)));
  const report::PdfExportIo io = report::machine_pdf_io(call.context.report.gather);
  const std::string base_url = "http://127.0.0.1:" + std::to_string(call.context.port);
  return json_reply_status(call.request, call.context, report::report_pdf(io, lang, base_url), 200);
}

// Every refusal of an export offers the printable page instead, also when other long work holds the
// server's places.
HttpReply report_pdf_busy_route(const PostCall& call) {
  return json_reply(report::pdf_long_work_busy(report::report_is_english(body_lang(call.body))));
}

HttpReply manual_pdf_busy_route(const PostCall& call) {
  return json_reply(report::pdf_long_work_busy(report::manual_is_english(body_lang(call.body))));
}

// The manual is written in both languages, so its data is never passed through the translation table.
HttpReply manual_data_route(const HttpRequest& request, const ServerContext& context) {
  return json_reply(report::manual_json(query_text(request.target, "lang"), manual_maker(context)));
}

HttpReply manual_page_route(const HttpRequest& request, const ServerContext& context) {
  return text_reply(report::manual_page_html(query_text(request.target, "lang"), wants_print(request.target),
                                             manual_maker(context)),
                    kHtmlType, 200);
}

HttpReply manual_pdf_route(const PostCall& call) {
  const std::string lang = body_lang(call.body);
  const base::Place place(report::pdf_export_places());
  if (!place) return json_reply(report::pdf_exports_busy(report::manual_is_english(lang)));
  const report::PdfExportIo io = report::machine_pdf_io({});
  const std::string base_url = "http://127.0.0.1:" + std::to_string(call.context.port);
  return json_reply_status(call.request, call.context, report::manual_pdf(io, lang, base_url), 200);
}

}  // namespace vq::app
