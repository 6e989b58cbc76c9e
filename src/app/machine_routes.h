// The routes of the machine profile, its disk test and the monitors' capabilities, and their
// actions wired to the back end.
#pragma once

#include "app/http_message.h"
#include "app/route_context.h"
#include "app/route_tables.h"
#include "common/backend.h"
#include "controller/controller_state.h"
#include "hardware/sysinfo_service.h"

namespace vq::app {

// `pads` (when there is one) has its cached display-panel estimate dropped whenever a new profile
// is adopted, so the next estimate uses the new monitors.
MachineActions machine_actions(const common::SharedBackend& backend,
                               const controller::SharedControllerState& pads = nullptr);

// The system-information service's reach into this PC, made once on first use.
const hardware::SysinfoServices& pc_sysinfo();

// Makes sure a machine profile is on its way into the cache: with none there, a thread asks for it
// (loading the saved one, or collecting) without anyone waiting.
void warm_up_machine_profile();

bool has_sysinfo(const ServerContext& context);
bool has_devices(const ServerContext& context);
bool has_disk_bench(const ServerContext& context);

// The status query when the address holds "status=1" (first), else the profile, collected again
// when it holds "refresh=1".
HttpReply sysinfo_route(const HttpRequest& request, const ServerContext& context);
HttpReply devices_route(const HttpRequest& request, const ServerContext& context);
HttpReply disk_bench_route(const PostCall& call);

}  // namespace vq::app
