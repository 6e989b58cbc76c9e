// The DLSS measurement's notices and progress window, as the measurement's tick asks for them.
#pragma once

#include "gamesettings/dlss_play_tick.h"

namespace vq::engine {

void show_dlss_notices(const gamesettings::DlssTickResult& result);

}  // namespace vq::engine
