// The reply of one fix, {ok, msg, ...}, and the error convention the fixes share.
#pragma once

#include <string>
#include <string_view>

#include "base/json.h"
#include "base/result.h"

namespace vq::fixes {

// The error text of a change Windows refused for lack of administrator rights.
inline constexpr std::string_view kPermissionRefused = "PERM";

// A fix either answers (also when it refuses by itself, with ok false) or fails with an error text.
using FixOutcome = base::Result<base::Json>;

base::Json fix_reply(bool ok, std::string_view msg);
// {ok, reboot: true, msg}: a fix that takes effect after a restart.
base::Json fix_reply_reboot(bool ok, std::string_view msg);

}  // namespace vq::fixes
