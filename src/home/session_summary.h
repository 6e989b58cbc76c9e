// The verdict on one play session: what went wrong, worst first, or that all went well.
#pragma once

#include "base/json.h"

namespace vq::home {

// {level, text, other} of a session, given the expected frame rate (an FpsEstimate or null).
base::Json session_summary(const base::Json& session, const base::Json& expected);

// The newest session with its summary added when it has none; null without sessions.
base::Json last_session_of(const base::Json& sessions, const base::Json& expected);

}  // namespace vq::home
