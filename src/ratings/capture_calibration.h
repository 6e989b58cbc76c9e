// The correction of the FPS model by the user's own saved captures of this processor and card.
#pragma once

#include <optional>

#include "base/json.h"

namespace vq::ratings {

// {gpu, cpu, n, items} from the capture summaries taken on the processor and card of the
// balance arguments; nothing when either model is unknown or no capture qualifies.
std::optional<base::Json> balance_calibration(const base::Json& args, const base::Json& captures);

// The balance of `args` recomputed with that correction; nothing when there is none.
std::optional<base::Json> calibrated_balance(const base::Json& args, const base::Json& captures);

}  // namespace vq::ratings
