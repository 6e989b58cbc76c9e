// What a recording's context keeps of the input-latency chain: the controller's and the display's
// parts, without the PC's, which the capture measures itself.
#pragma once

#include <optional>

#include "base/json.h"
#include "controller/controller_state.h"

namespace vq::app {

// {device, display, device_txt, display_txt, device_measured}, each null when the chain lacks it; null
// when the chain yields nothing. The monitor is the live snapshot's measured one, else the analysis'
// game monitor, else the primary display.
base::Json recording_lag_extra(controller::ControllerTestState& pads, const base::Json& snapshot,
                               const base::Json& analysis_info, std::optional<double> max_hz);

}  // namespace vq::app
