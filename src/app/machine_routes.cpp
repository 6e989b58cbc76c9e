/*
 * Serves the machine profile, the disk test and the display devices over HTTP. A request reaches a
 * route, the route calls an action held in the server context, and the action built by
 * machine_actions goes on to the hardware functions. The routes call their main action without
 * testing it, so the matching has_ function must have answered true first. Profile collection and
 * its queries share one system-information state, and an adopted profile runs the hook that
 * machine_actions fills.
 */
#include "app/machine_routes.h"

#include "app/replies.h"
#include "base/guarded.h"
#include "core/thread.h"
#include "hardware/disk_bench.h"
#include "hardware/monitor_capabilities.h"
#include "hardware/sysinfo_service.h"

namespace vq::app {
namespace {

bool url_holds(const HttpRequest& request, std::string_view text) {
  return request.target.find(text) != std::string::npos;
}

}  // namespace

namespace {

// What adopting a profile also does outside the service; set once the controller test exists.
base::Guarded<std::function<void()>>& adoption_hook() {
  static base::Guarded<std::function<void()>> hook;
  return hook;
}

}  // namespace

const hardware::SysinfoServices& pc_sysinfo() {
  static const hardware::SysinfoServices services = hardware::pc_sysinfo_services([] {
    // The hook is looked up each time a profile is adopted, so it may be set before or after the
    // services are made. While none is set, nothing extra runs.
    if (const std::function<void()> hook = adoption_hook().snapshot()) hook();
  });
  return services;
}

void warm_up_machine_profile() {
  if (hardware::cached_sysinfo(hardware::sysinfo_state())) return;
  core::start_detached_thread("perfil del equipo", [] {
    (void)hardware::sysinfo_json(hardware::sysinfo_state(), pc_sysinfo(), false);
  });
}

MachineActions machine_actions(const common::SharedBackend& backend,
                               const controller::SharedControllerState& pads) {
  // The lock lasts for this statement only. The hook keeps its own copy of `pads`; without pads, a
  // hook set earlier stays in place.
  if (pads) *adoption_hook().lock() = [pads] { pads->panel_cache.lock()->reset(); };
  backend->profile_warm_up.publish(std::make_shared<std::function<void()>>(warm_up_machine_profile));
  MachineActions actions;
  actions.sysinfo = [](bool refresh) {
    return hardware::sysinfo_json(hardware::sysinfo_state(), pc_sysinfo(), refresh);
  };
  actions.sysinfo_status = [] { return hardware::sysinfo_status(hardware::sysinfo_state()); };
  // The live view is captured, not an answer: whether the game runs is asked at each request for
  // the test.
  actions.disk_bench = [view = backend->live](const base::Json& body) {
    return hardware::start_disk_bench(hardware::sysinfo_state(), body, common::is_game_running(*view));
  };
  actions.devices = [] { return hardware::display_devices(); };
  return actions;
}

bool has_sysinfo(const ServerContext& context) { return static_cast<bool>(context.machine.sysinfo); }
bool has_devices(const ServerContext& context) { return static_cast<bool>(context.machine.devices); }
bool has_disk_bench(const ServerContext& context) { return static_cast<bool>(context.machine.disk_bench); }

HttpReply sysinfo_route(const HttpRequest& request, const ServerContext& context) {
  // Tested before "refresh=1": an address with both gets the status and starts no collection.
  // Without a status action the request falls through to the profile.
  if (url_holds(request, "status=1") && context.machine.sysinfo_status) {
    return json_reply_status(request, context, context.machine.sysinfo_status(), 200);
  }
  return json_reply_status(request, context, context.machine.sysinfo(url_holds(request, "refresh=1")), 200);
}

HttpReply devices_route(const HttpRequest& request, const ServerContext& context) {
  return json_reply_status(request, context, context.machine.devices(), 200);
}

HttpReply disk_bench_route(const PostCall& call) {
  return json_reply_status(call.request, call.context, call.context.machine.disk_bench(call.body), 200);
}

}  // namespace vq::app
