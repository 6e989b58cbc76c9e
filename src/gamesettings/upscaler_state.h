// Which upscaler the game's settings turn on (DLSS, FSR or XeSS), in which quality mode and at
// which render scale.
#pragma once

#include "base/json.h"

namespace vq::gamesettings {

// `cfg` maps the file's lower-cased keys to their values; the answer is {upscaler, mode, scale}.
base::Json read_upscaler_state(const base::Json& cfg);

}  // namespace vq::gamesettings
