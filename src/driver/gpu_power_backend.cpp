// The power limit against the back end: its NVIDIA library under its lock, its analysis and the
// preferences of the live view.
#include <thread>

#include "common/backend.h"
#include "common/live_view.h"
#include "driver/gpu_power.h"

namespace vq::driver {

bool gpu_power_max_setting() {
  common::Backend& backend = common::backend();
  auto preferences = backend.live->preferences.lock();
  auto found = preferences->find("gpu_power_max");
  return found != preferences->end() && found->is_boolean() && found->get<bool>();
}

void clear_gpu_power_max() {
  common::Backend& backend = common::backend();
  (*backend.live->preferences.lock())["gpu_power_max"] = false;
  (void)common::save_settings(*backend.live);
}

base::Json gpuoc_state() {
  common::Backend& backend = common::backend();
  return gpu_power_state(common::nvml_snapshot(backend), common::cached_info(backend),
                         gpu_power_max_setting());
}

PowerRestore restore_gpu_power_limit() {
  auto nvml = common::lock_nvml(common::backend());
  if (!nvml->has_value()) return std::string("No hay tarjeta NVIDIA");
  const sys::Nvml& library = **nvml;
  // The waits hold the lock: other readers of the library wait for the card to settle.
  return restore_power_limit_on(library, sys::nvml_gpu_info(library),
                                [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); });
}

base::Json gpuoc_action(const base::Json& body) {
  return gpu_power_action_reply(body, clear_gpu_power_max, restore_gpu_power_limit);
}

}  // namespace vq::driver
