// The player closes a notice of the home page: the version it spoke of is not announced again.
#pragma once

#include "base/json.h"
#include "common/backend.h"

namespace vq::home {

// {kind, key}: stores the key as seen for that kind and as `dismiss_<kind>`; answers {ok: true}.
base::Json api_home_dismiss(common::Backend& backend, const base::Json& body);

}  // namespace vq::home
