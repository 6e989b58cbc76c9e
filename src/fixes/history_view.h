// The history page's view of the change points: newest first, each with its labels and size.
#pragma once

#include "base/json.h"
#include "fixes/fix_context.h"

namespace vq::fixes {

// Active while `reverted` is missing, null or false.
bool is_active_point(const base::Json& point);

// {initial, events, active, current} of a history document.
base::Json history_summary(const base::Json& document);

// The summary with `game_running`, `legacy` (whether the change backup holds anything) and `changing`
// (the backup is being changed now, so `legacy` could not be read).
base::Json history_view(FixContext& context);

}  // namespace vq::fixes
