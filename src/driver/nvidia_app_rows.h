// The NVIDIA App's features that cost performance while playing: its overlay, background recording
// and instant replay, automatic highlights, and the photo mode with game filters.
#pragma once

#include <functional>

#include "base/json.h"
#include "driver/driver_check_item.h"
#include "driver/driver_settings_source.h"

namespace vq::driver {

struct NvidiaAppFacts {
  bool score_known = false;  // the facts hold a GPU score
  bool high_end = false;     // and it is of a high-end card
};

// Appends the four rows. `overlay_running` is asked only when the facts do not say.
void append_nvidia_app_rows(DriverItemContext& context, DriverSettingsSource& driver, const base::Json& facts,
                            NvidiaAppFacts card, const std::function<bool()>& overlay_running);

// Whether a process of the NVIDIA App's in-game overlay runs.
bool nvidia_overlay_process_running();

}  // namespace vq::driver
