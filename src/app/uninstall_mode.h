// `--uninstall`: the uninstall with the machine's own steps, run in place of a normal start.
#pragma once

#include "app/launch_options.h"
#include "base/json.h"

namespace vq::app {

// Asks the player, uninstalls and returns; the caller then exits.
void run_uninstall_mode(const LaunchOptions& options, const base::Json& config);

}  // namespace vq::app
