/*
 * Wires the system analysis to the HTTP routes in two stages. install_analysis fills one setup
 * object with the machine's real functions and publishes it for the run. analysis_actions then
 * builds the closures that the route handlers call through the server context, and those that need
 * the setup fetch it on each call.
 */
#include "app/analysis_routes.h"

#include "analysis/analysis_setup.h"
#include "analysis/analysis_status.h"
#include "analysis/balance_calibration_step.h"
#include "analysis/game_config_choice.h"
#include "app/launch_api.h"
#include "app/open_api.h"
#include "app/replies.h"
#include "app/request_helpers.h"
#include "base/clock.h"
#include "checks/check_profile.h"
#include "checks/system_checks.h"
#include "core/data_folder.h"
#include "core/own_process.h"
#include "network/net_machine.h"

namespace vq::app {
namespace {

// Never returns null: a default setup stands in when none is installed, so callers may dereference
// the result directly.
std::shared_ptr<const analysis::AnalysisSetup> setup_of_run() {
  std::shared_ptr<const analysis::AnalysisSetup> setup = analysis::analysis_setup();
  // The routes are made after the setup; without it they answer as before any analysis.
  if (!setup) setup = std::make_shared<const analysis::AnalysisSetup>();
  return setup;
}

}  // namespace

void install_analysis(const std::shared_ptr<frames::FrameHub>& hub) {
  auto setup = std::make_shared<analysis::AnalysisSetup>();
  setup->data_dir = core::data_dir();
  setup->run_system_checks = checks::run_system_checks;
  setup->resolve_profile = [](base::Json& rows, const std::string& profile) {
    return checks::resolve_profile(rows, profile);
  };
  setup->calibrate_balance = analysis::calibrate_balance_with_captures;
  setup->optimize = analysis::backend_optimize_access();
  setup->config_files = analysis::machine_config_file_sources();
  setup->bf6 = analysis::machine_bf6_sources();
  setup->hub = hub;
  setup->is_admin = [] { return core::has_admin_rights(); };
  setup->ensure_gateway_monitor = [](const base::Json& info) { network::ensure_gateway_monitor(info); };
  setup->unix_now = [] { return base::now_unix_secs(); };
  // Comes last, so the setup is complete before anyone can fetch it.
  analysis::install_analysis_setup(std::move(setup));
}

// The closures share ownership of the back end and so keep it alive. The temporary pointer from
// setup_of_run lives until its full expression ends, which keeps the setup valid throughout the
// call.
AnalysisActions analysis_actions(const common::SharedBackend& backend) {
  AnalysisActions actions;
  actions.checks = [backend](bool refresh) {
    return analysis::analysis_status(backend, *setup_of_run(), refresh);
  };
  actions.report_checks = [backend] {
    return analysis::analysis_status_for_report(backend, *setup_of_run());
  };
  actions.ignore = [backend](const base::Json& body) {
    return analysis::api_checks_ignore(backend, *setup_of_run(), body);
  };
  // The open and launch access is created once, here, and kept inside the closure rather than made
  // anew per request.
  actions.open = [io = machine_open_io()](const std::string& target) { return api_open(io, target); };
  actions.launch = [io = machine_launch_io()] { return api_launch(io); };
  actions.cfg_game = [backend](const base::Json& body) {
    return analysis::api_cfg_game(*backend, setup_of_run()->config_files, body);
  };
  return actions;
}

// The checks action stands for the whole group, since analysis_actions fills them all together.
bool has_analysis_routes(const ServerContext& context) { return static_cast<bool>(context.analysis.checks); }

HttpReply checks_route(const HttpRequest& request, const ServerContext& context) {
  // Only the exact value "1" asks for a refresh; "true" or a missing parameter does not.
  const bool refresh = split_query(request.target, "refresh") == "1";
  return json_reply_status(request, context, context.analysis.checks(refresh), 200);
}

HttpReply checks_ignore_route(const PostCall& call) {
  return json_reply_status(call.request, call.context, call.context.analysis.ignore(call.body), 200);
}

HttpReply launch_route(const PostCall& call) {
  return json_reply_status(call.request, call.context, call.context.analysis.launch(), 200);
}

// A rejected game is still answered with status 200; the failure shows in the body as ok set to
// false.
HttpReply cfg_game_route(const PostCall& call) {
  return json_reply_status(call.request, call.context, call.context.analysis.cfg_game(call.body), 200);
}

}  // namespace vq::app
