// The NVIDIA board power limit: shown with how much a graphics-card overclock would help, and put
// back to its factory default. The program never raises it; `gpu_power_max` in the preferences
// marks a limit an earlier version left raised.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <variant>

#include "base/json.h"
#include "sys/nvml.h"

namespace vq::driver {

// {vendor, level, text, warn, power {current, default, max, min, extra_pct, can_raise, on, applied},
// max_clock, max_mem_clock} from the GPU's NVML description ({} without NVML), the latest
// analysis's info and the preference.
base::Json gpu_power_state(const base::Json& gpu_info, const base::Json& analysis_info, bool power_max_on);

// The default limit in milliwatts once the card reports it, or the failure text.
using PowerRestore = std::variant<std::uint32_t, std::string>;

// Sets the limit back to `gpu_info`'s default and reads it back until the card is within 1 W of it,
// waiting between readings with `wait`. The caller holds the library's lock.
PowerRestore restore_power_limit_on(const sys::Nvml& nvml, const base::Json& gpu_info,
                                    const std::function<void(std::chrono::milliseconds)>& wait);

// The reply {ok, msg} to POST /api/gpuoc. For "power_default" only, `forget_raised` clears the
// preference's mark, then `restore` is called.
base::Json gpu_power_action_reply(const base::Json& body, const std::function<void()>& forget_raised,
                                  const std::function<PowerRestore()>& restore);

// The same against the back end: its library, its analysis, the preferences.
base::Json gpuoc_state();
base::Json gpuoc_action(const base::Json& body);
PowerRestore restore_gpu_power_limit();
bool gpu_power_max_setting();
// Clears the mark and saves the preferences. A failed save leaves an earlier mark on disk, and the
// next start puts the factory limit back once more.
void clear_gpu_power_max();

}  // namespace vq::driver
