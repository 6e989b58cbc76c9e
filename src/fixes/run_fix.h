// Applying one fix by the id of its check row. The caller opens a change point around it, so that
// everything the fix records becomes one point that can be undone.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "fixes/fix_context.h"
#include "fixes/fix_reply.h"

namespace vq::fixes {

// Every id a fix answers to, each once.
std::vector<std::string> fix_ids();

// The reply of the fix, or its error text ("PERM" when Windows refused for lack of rights).
FixOutcome apply_fix(FixContext& context, std::string_view id, const std::string& cpu_name);

// The reply of the fix; an error becomes {ok: false, msg}.
base::Json run_fix(FixContext& context, std::string_view id, const std::string& cpu_name);

}  // namespace vq::fixes
