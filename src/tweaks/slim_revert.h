// What the revert of a change point needs of Windows ligero: the items as they stand, putting one
// "slim" history item back, and forgetting the cached status afterwards.
#pragma once

#include <optional>

#include "base/json.h"
#include "base/result.h"

namespace vq::tweaks {

// The items of the current status (a status build another request runs is waited for).
base::Json slim_current_items();

// Puts the item of a "slim" history entry {id, before} back to `before` and saves the tweak state.
// 1 when applied, 0 when the item is gone or already in that state, or the error of applying it.
base::Result<int> slim_revert_history_item(const base::Json& current_items, const base::Json& history_item);

// Empties the status cache, so that the next view reads Windows again.
void slim_forget_status();

}  // namespace vq::tweaks
