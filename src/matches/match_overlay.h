// The match line of the overlay: [text, level word].
#pragma once

#include "base/json.h"

namespace vq::matches {

base::Json match_overlay_line(bool analysis_on);

}  // namespace vq::matches
