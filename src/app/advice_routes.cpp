/*
 * Connects the advice action to its route; the handler calls the action without testing it, so
 * has_hardware_advice must be true beforehand.
 */
#include "app/advice_routes.h"

#include "app/replies.h"
#include "checks/hardware_advice.h"

namespace vq::app {

void add_advice_actions(RouteActions& actions) {
  actions.hardware_advice = [] { return checks::asesor_advice(); };
}

bool has_hardware_advice(const ServerContext& context) {
  return static_cast<bool>(context.actions.hardware_advice);
}

HttpReply hardware_advice_route(const HttpRequest& request, const ServerContext& context) {
  return json_reply_status(request, context, context.actions.hardware_advice(), 200);
}

}  // namespace vq::app
