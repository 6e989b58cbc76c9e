// POST /api/update: switching the automatic check, a check, dismissing an offer, an install.
#pragma once

#include "base/json.h"
#include "updater/updater_state.h"

namespace vq::updater {

base::Json update_action(const base::Json& body, const SharedUpdater& state);

}  // namespace vq::updater
