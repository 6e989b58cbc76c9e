// The speed a memory module is sold for (its XMP/EXPO profile, MT/s), told from its part number.
#pragma once

#include <cstdint>
#include <optional>

#include "base/json.h"

namespace vq::checks {

// One module of the probe's `mem`; only its `PartNumber` is read.
std::optional<std::uint32_t> ram_kit_speed(const base::Json& module);

}  // namespace vq::checks
