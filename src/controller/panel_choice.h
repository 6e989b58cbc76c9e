// The panel estimate of the monitor the game is shown on, kept for 30 s, and the user's choice of
// panel type for a monitor (POST /api/panel), kept in the preferences under `panel_types`.
#pragma once

#include <optional>
#include <string>

#include "base/json.h"
#include "controller/controller_state.h"

namespace vq::controller {

// The estimate of the monitor named by `device` (else the primary one) from the machine profile, the
// saved profile or the live displays, in that order of preference.
base::Json display_panel(ControllerTestState& state, std::optional<double> rate,
                         const std::optional<std::string>& device);

// Drops the kept estimate, so that the next one sees a newly adopted machine profile.
void forget_panel_estimate(ControllerTestState& state);

// POST /api/panel: {ok, panel, msg}.
base::Json set_panel_type(const base::Json& body, ControllerTestState& state);

}  // namespace vq::controller
