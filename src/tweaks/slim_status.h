// The status reply of Windows ligero, the answers about the features the user uses, and the disk
// clean-up.
#pragma once

#include "base/json.h"
#include "tweaks/slim_state.h"

namespace vq::tweaks {

// The cached status (built first when there is none or `refresh`), completed with the answers, the
// pause settings and the preset counts; {pending: true} while another request builds it. A build that
// fails answers {error} completed the same way, and is not kept: the next request builds again.
base::Json slim_status(SlimState& state, bool refresh, bool game_running);

// The same, but a build already running is waited for and its result answered.
base::Json slim_status_waiting(SlimState& state, bool refresh, bool game_running);

// Empties the status cache, so that the next request builds it again.
void forget_slim_status(SlimState& state);

// Body {uses: {id: bool}}: keeps the 14 known ids, answers not sent are dropped.
base::Json api_slim_uses(SlimState& state, const base::Json& body, bool game_running);

// Body {ids: [...]}: empties the chosen clean-up targets, in the catalogue's order.
base::Json api_slim_clean(SlimState& state, const base::Json& body, bool game_running);

}  // namespace vq::tweaks
