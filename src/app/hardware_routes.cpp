/*
 * Answers the BIOS guide route: the action set here builds the guide from the cached machine
 * information and the requested topic, and the route calls it untested, so has_bios_guide must
 * have held first.
 */
#include "app/hardware_routes.h"

#include "app/replies.h"
#include "app/request_helpers.h"
#include "hardware/bios_guide.h"

namespace vq::app {

void add_hardware_actions(RouteActions& actions, const common::SharedBackend& backend) {
  actions.bios_guide = [backend](const std::string& topic) {
    return hardware::guide_json(common::cached_info(*backend), topic);
  };
}

bool has_bios_guide(const ServerContext& context) { return static_cast<bool>(context.actions.bios_guide); }

HttpReply bios_guide_route(const HttpRequest& request, const ServerContext& context) {
  return json_reply_status(request, context, context.actions.bios_guide(query_text(request.target, "topic")),
                           200);
}

}  // namespace vq::app
