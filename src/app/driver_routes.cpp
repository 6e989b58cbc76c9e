/*
 * Connects the graphics driver's state and action calls to their routes, and schedules the return
 * of a raised power limit at start-up. The routes go through the callbacks that driver_actions
 * fills, while the restore calls the driver directly from a detached thread.
 */
#include "app/driver_routes.h"

#include <chrono>
#include <thread>
#include <variant>

#include "app/replies.h"
#include "core/program_log.h"
#include "core/thread.h"
#include "driver/gpu_power.h"

namespace vq::app {
namespace {

constexpr std::chrono::seconds kPowerRestoreDelay{15};

void restore_gpu_power_later() {
  std::this_thread::sleep_for(kPowerRestoreDelay);
  const driver::PowerRestore restored = driver::restore_gpu_power_limit();
  // The result holds either the restored limit in milliwatts or a text with the reason for
  // failure. The log shows whole watts by integer division, so 285500 reads as 285 W.
  if (const auto* milliwatts = std::get_if<std::uint32_t>(&restored)) {
    core::log_line("Límite de potencia de la GPU de vuelta al de fábrica (" +
                   std::to_string(*milliwatts / 1000) + " W): VQ Control ya no lo sube");
  } else {
    core::log_line("No se pudo regresar el límite de potencia de la GPU al de fábrica: " +
                   std::get<std::string>(restored));
  }
}

}  // namespace

bool has_gpuoc(const ServerContext& context) {
  // One check serves both routes, so both callbacks must be set.
  return static_cast<bool>(context.driver.gpuoc_state) && static_cast<bool>(context.driver.gpuoc_action);
}

HttpReply gpuoc_state_route(const HttpRequest& request, const ServerContext& context) {
  return json_reply_status(request, context, context.driver.gpuoc_state(), 200);
}

HttpReply gpuoc_action_route(const PostCall& call) {
  // The status is 200 whatever the action returns; its outcome is told only in the JSON.
  return json_reply_status(call.request, call.context, call.context.driver.gpuoc_action(call.body), 200);
}

DriverActions driver_actions() {
  DriverActions actions;
  actions.gpuoc_state = [] { return driver::gpuoc_state(); };
  actions.gpuoc_action = [](const base::Json& body) { return driver::gpuoc_action(body); };
  return actions;
}

void restore_leftover_gpu_power() {
  // Without the mark no thread is started. The delay is spent on that thread, so start-up does not
  // wait for it.
  if (!driver::gpu_power_max_setting()) return;
  (void)driver::clear_gpu_power_max();
  core::start_detached_thread("potencia_gpu", restore_gpu_power_later);
}

}  // namespace vq::app
