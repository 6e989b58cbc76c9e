// The player's input latency split in three: the controller's wait for its next report, the PC's
// latency measured from the frames, and the display's share from the monitor's panel estimate.
#pragma once

#include <optional>

#include "base/json.h"
#include "controller/controller_state.h"

namespace vq::controller {

// The controller's rate assumed when no measured one applies.
inline constexpr double kAssumedPadHz = 250;
inline constexpr double kAssumedDisplayHz = 60;

// {value, device, pc, display, device_txt, display_txt, device_measured}; nothing without a PC part.
// `panel` is normally the game monitor's estimate; when it carries no `ms`, an unnamed monitor at
// `rate` (else 60 Hz) is estimated with `estimate`.
std::optional<base::Json> input_latency_chain(std::optional<double> pc_ms, const base::Json& pad_data,
                                              std::optional<double> rate, const base::Json& panel,
                                              const PanelEstimator& estimate);

}  // namespace vq::controller
