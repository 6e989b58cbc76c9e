// The DLSS Super Resolution preset row: which preset the driver forces, the preset the measurement
// of the user's own play recommends, and a choice of presets as driver fixes.
#pragma once

#include "driver/driver_check_item.h"
#include "driver/driver_profile_checks.h"
#include "driver/driver_settings_source.h"

namespace vq::driver {

void append_dlss_preset_row(DriverItemContext& context, DriverSettingsSource& driver,
                            const DriverCheckInputs& inputs);

}  // namespace vq::driver
