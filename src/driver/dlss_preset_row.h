// The DLSS Super Resolution preset row: which preset the driver forces, the preset the measurement
// of the user's own play recommends, and a choice of presets as driver fixes.
#pragma once

#include "driver/driver_check_item.h"
#include "driver/driver_profile_checks.h"
#include "driver/driver_settings_source.h"

namespace vq::driver {

void append_dlss_preset_row(DriverItemContext& context, DriverSettingsSource& driver,
                            const DriverCheckInputs& inputs);

// Brings the row among `rows` up to date with the DLSS measurement as it stands now: the
// recommendation, the starred preset and what the measurement found. The preset the driver forces is
// kept as the analysis read it. The measurement changes between analyses (armed again, a match
// measured), and the row must not keep telling of one that is gone.
void refresh_dlss_preset_row(base::Json& rows, const DriverCheckInputs& inputs);

}  // namespace vq::driver
