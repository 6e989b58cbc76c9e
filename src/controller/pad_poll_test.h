// The polling-rate test: for 5.6 s every connected controller, or the chosen one, is watched and the
// arrival time of each of its reports taken; the first 0.6 s warm up and are not used.
#pragma once

#include <optional>
#include <string>

#include "base/json.h"
#include "controller/controller_state.h"

namespace vq::controller {

// {devices, date, t}; {devices: [], error} when the chosen controller is not connected. Blocks the
// calling thread for the whole run.
base::Json pad_poll_test(const std::optional<std::string>& key);

// POST /api/pad/test: one test at a time; a result with controllers is stored with the others.
base::Json run_pad_test(const base::Json& body, ControllerTestState& state);

}  // namespace vq::controller
