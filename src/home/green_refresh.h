// After every change made from the optimisation page: a fresh analysis, and the checks green in it
// remembered, so that a later analysis can tell which of them turned bad again.
#pragma once

#include "base/json.h"
#include "common/backend.h"

namespace vq::home {

// The ids of the green rows of the live analysis, in row order, as they stand.
base::Json green_check_ids(common::Backend& backend);

// Stores green_check_ids as the state's green_ids.
void store_green_ids(common::Backend& backend);

// Runs the analysis (or waits for the one running) on the calling thread, then stores the green ids.
void refresh_green_ids(const common::SharedBackend& backend);

// The same on a thread of its own; the caller does not wait.
void start_green_refresh(const common::SharedBackend& backend);

}  // namespace vq::home
