// Windows System Restore points: one made on a worker thread before optimising, and how old the
// newest one of the machine is.
#pragma once

#include <optional>
#include <string>

#include "base/guarded.h"
#include "base/json.h"

namespace vq::tweaks {

struct RestorePointFacts {
  bool busy = false;
  std::string last_result;
  std::optional<base::Json> info;  // {when, age_min, desc, at}
  bool info_read = false;
};

using RestorePointState = base::Guarded<RestorePointFacts>;

RestorePointState& restore_point_state();

// POST /api/restorepoint: starts a creation unless one runs.
base::Json api_restorepoint(RestorePointState& state);
base::Json api_restorepoint();

// GET /api/restorepoint: {running, last, age_min, recent, msg}; the first view of a run reads the
// machine's newest point first.
base::Json restorepoint_view(RestorePointState& state, double now);
base::Json restorepoint_view();

// The body of the worker thread.
void create_restore_point(RestorePointState& state);
void refresh_restore_point_info(RestorePointState& state);

}  // namespace vq::tweaks
