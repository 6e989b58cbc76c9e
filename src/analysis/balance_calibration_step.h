// The hardware balance of an analysis corrected by what the user's own saved captures measured.
#pragma once

#include "base/json.h"
#include "common/backend.h"

namespace vq::analysis {

// Replaces info.balance by the balance recomputed with the captures' correction, when there is one.
void calibrate_balance_with_captures(common::Backend& backend, base::Json& info);

}  // namespace vq::analysis
