// The panel technology of a monitor and how many milliseconds the display adds to input latency,
// estimated from its name, its refresh rate and the user's own choice of panel type.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"

namespace vq::hardware {

// Typical grey-to-grey response by refresh tier (300 Hz and up, 200 and up, 120 and up, below 120)
// and the processing time of one panel type, in milliseconds.
struct PanelTiming {
  std::string_view type;
  std::array<double, 4> gtg;
  double processing = 0.0;
};

// The six panel type keys: "oled", "tn", "ips", "va", "tv_oled", "tv_lcd".
bool is_panel_type(std::string_view type);

// "OLED", "IPS", "VA", "TN", "TV OLED", "TV LCD"; any other text is its own label.
std::string panel_type_label(std::string_view type);

// The row of a type key (exact), or nothing.
std::optional<PanelTiming> panel_timing(std::string_view type);

// The PanelEstimate record {name, hz, type, type_label, src, ms, scan, proc, gtg, txt}. `name` and
// `hz` are stored as given; `choice` is the user's pick for this monitor and wins when it is a type
// key. Never fails; safe from any thread.
base::Json estimate_panel(const base::Json& name, const base::Json& hz,
                          const std::optional<std::string>& choice);

}  // namespace vq::hardware
