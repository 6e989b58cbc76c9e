// The fixes' services on this PC: the power plans, devices and adapters the checks read, and the AMD
// adapter's key. What belongs to the running program (its analysis, the game) is added by its caller.
#pragma once

#include "fixes/fix_context.h"

namespace vq::fixes {

FixServices program_fix_services();

}  // namespace vq::fixes
