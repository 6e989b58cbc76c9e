// The monitor whose panel sets the display part of the input latency: the monitor entries of a
// machine profile, which of them the game is on, and the panel estimate of one monitor.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "controller/controller_state.h"

namespace vq::controller {

// {name, device, hz, primary} of every element of the profile's `monitors`, `hz` falling back to
// `max_hz` when it is not truthy; empty without such an array.
base::Json read_monitor_list(const base::Json& profile);

// The same entries made from the live displays ({name, adapter, primary, hz, …}): the adapter names it.
base::Json display_monitor_list(const base::Json& displays);

// The monitor of `device` when given and listed, else the primary one, else the first; {} for none.
base::Json choose_monitor(const base::Json& monitors, const std::optional<std::string>& device);

// "{device}|{rate}|{profile has monitors}", the rate to the nearest whole number, halves away from 0.
std::string panel_cache_key(const std::optional<std::string>& device, std::optional<double> rate,
                            bool profile_has_monitors);

// The estimate of one monitor; an integral rate is passed as an integer.
base::Json monitor_panel_info(const PanelEstimator& estimate, const std::optional<std::string>& name,
                              double rate, const std::optional<std::string>& choice);

}  // namespace vq::controller
