// The optimisation profile rows are judged for. Rows whose judgement depends on the profile (the
// driver's frame-rate limit, the game's FPS cap) carry their original judgement in `orig`.
#pragma once

#include <string>
#include <string_view>

#include "base/json.h"

namespace vq::checks {

// The profile in force: "competitivo", "equilibrado" or "streaming" as requested, any other name
// "competitivo". Every `nv_frl` row and every row of rule "fps" that carries `orig` gets back the
// `status`, `rec`, `detail` and `action` held there (null for one `orig` lacks); `orig` stays.
std::string resolve_profile(base::Json& rows, std::string_view requested);

}  // namespace vq::checks
