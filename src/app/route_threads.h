// Work a route starts and does not wait for, on a thread of its own.
#pragma once

#include <functional>
#include <string_view>

#include "app/route_context.h"

namespace vq::app {

// Runs `work` on a new detached thread. An exception that escapes it is written to `log` under `what`
// instead of ending the process; a thread that cannot be started is written to the program log.
void start_detached(const LogLine& log, std::string_view what, std::function<void()> work);

}  // namespace vq::app
