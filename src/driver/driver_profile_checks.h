// The NVIDIA driver profile checks: 35 rows on the driver's global profile, the NVIDIA App's
// features and the DLSS preset choice.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "base/json.h"
#include "driver/driver_settings_source.h"

namespace vq::driver {

// What the rows need from outside the driver.
struct DriverCheckInputs {
  // The DLSS measurement's status object.
  base::Json dlss_status;
  // The per-preset frame-rate predictions of a DLSS status, as one text; empty when not given.
  std::function<std::string(const base::Json&)> dlss_preds_text;
  // Whether a process of the NVIDIA App's overlay runs; asked only when the facts do not say.
  std::function<bool()> overlay_process_running;
};

// The check facts (`max_hz`, `reflex_on`, `gpu_score`, `overlay`, `enc_procs`) are read, and `frl`
// and `vsync_forced` written into them. The session is left open.
std::vector<base::Json> driver_profile_checks(DriverSettingsSource& driver, base::Json& facts,
                                              const std::set<std::string>& refused,
                                              const DriverCheckInputs& inputs);

}  // namespace vq::driver
