// One stored match judged against an earlier one, in short Spanish lines and a summary word.
#pragma once

#include "base/json.h"

namespace vq::matches {

// {lines, verdict, conf, map_note, prev} of match `a` against the earlier match `b`, given the
// configuration changes [setting, value in b, value in a] between them.
base::Json match_verdict(const base::Json& a, const base::Json& b, const base::Json& changes);

}  // namespace vq::matches
