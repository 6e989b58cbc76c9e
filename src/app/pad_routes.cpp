/*
 * Builds the controller-test state with the operations it runs on, and turns that state into the
 * callables that the pad routes use. make_controller_state hands over the results path, the live
 * view and the operations; pad_actions then captures the shared state in each callable it sets.
 * The routes look only at the callables in the context, never at the state itself.
 */
#include "app/pad_routes.h"

#include "app/replies.h"
#include "base/clock.h"
#include "controller/pad_enumeration.h"
#include "controller/pad_poll_test.h"
#include "controller/pad_results.h"
#include "controller/panel_choice.h"
#include "core/data_folder.h"
#include "hardware/panel_estimate.h"
#include "sys/displays.h"

namespace vq::app {
namespace {

constexpr std::string_view kControllerResultsFile = "control.json";
constexpr std::string_view kScanQuery = "scan=1";

// Builds the array from a new list_displays call each time; with no displays it gives an empty
// array, not null.
base::Json live_displays() {
  base::Json list = base::Json::array();
  for (const sys::DisplayInfo& display : sys::list_displays()) list.push_back(sys::display_json(display));
  return list;
}

// A POST route's action, or {ok: false} before the state exists.
HttpReply post_or_refuse(const PostCall& call, const std::function<base::Json(const base::Json&)>& action) {
  // Calling an empty std::function throws, so the test has to come before the call.
  if (!action) return post_reply(call, base::Json{{"ok", false}});
  return post_reply(call, action(call.body));
}

}  // namespace

controller::SharedControllerState make_controller_state(const common::SharedLiveView& view) {
  controller::ControllerOperations ops;
  ops.enumerate = controller::list_pads;
  ops.test = [](const std::optional<std::string>& key) { return controller::pad_poll_test(key); };
  ops.estimate_panel = hardware::estimate_panel;
  ops.list_displays = live_displays;
  ops.now = [] { return base::now_unix_secs(); };
  // The operations are moved into the state here, so ops must be complete by this point and is not
  // to be used after it.
  return std::make_shared<controller::ControllerTestState>(
      core::data_dir() / std::string(kControllerResultsFile), view, std::move(ops));
}

PadActions pad_actions(const controller::SharedControllerState& state) {
  PadActions actions;
  // A null state returns the actions unset, which the routes answer with their fixed replies; the
  // lambdas below don't test the pointer again.
  if (!state) return actions;
  actions.status = [state](bool scan) { return controller::pad_status_json(*state, scan); };
  actions.select = [state](const base::Json& body) { return controller::select_pad(body, *state); };
  actions.test = [state](const base::Json& body) { return controller::run_pad_test(body, *state); };
  actions.panel = [state](const base::Json& body) { return controller::set_panel_type(body, *state); };
  return actions;
}

// The routes answer even before the state exists, with their fixed replies.
bool has_pad_routes(const ServerContext&) { return true; }

HttpReply pad_status_route(const HttpRequest& request, const ServerContext& context) {
  if (!context.pads.status) return json_reply_status(request, context, base::Json::object(), 200);
  // The text is looked for in the target as received, without splitting the query; a target
  // without it asks for the status with scan false.
  const bool scan = request.target.find(kScanQuery) != std::string::npos;
  return json_reply_status(request, context, context.pads.status(scan), 200);
}

HttpReply pad_select_route(const PostCall& call) { return post_or_refuse(call, call.context.pads.select); }
HttpReply pad_test_route(const PostCall& call) { return post_or_refuse(call, call.context.pads.test); }
HttpReply panel_route(const PostCall& call) { return post_or_refuse(call, call.context.pads.panel); }

}  // namespace vq::app
