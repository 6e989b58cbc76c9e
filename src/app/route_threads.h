// Work a route starts and does not wait for, on a thread of its own.
#pragma once

#include <functional>
#include <string_view>

#include "app/route_context.h"

namespace vq::app {

// Runs `work` here. An exception that escapes it is written to `log` under `what` instead of going on.
void run_logged(const LogLine& log, std::string_view what, const std::function<void()>& work);

// Runs `work` as run_logged does, on a new detached thread started by `start`. False when the system
// would not start one: nothing runs then.
bool start_detached(const LogLine& log, const core::ThreadStarter& start, std::string_view what,
                    std::function<void()> work);

}  // namespace vq::app
