// The live alerts: what is wrong right now, each a severity level and one Spanish sentence that says
// what to do, read from the snapshot as the tick has built it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace vq::engine {

// Appends {level, text}.
void push_alert(base::Json& alerts, std::string_view level, std::string text);

// Red, yellow, info, green, then anything else: true when `a` ranks strictly before `b`.
bool alert_order(const base::Json& a, const base::Json& b);

// The `label` of each row whose `level` is "red" or "yellow", in order (null for a row without one).
std::vector<base::Json> red_yellow_labels(const base::Json& rows);

// Every alert that fires on the snapshot, most severe first (equal levels in rule order); a single
// green one when nothing is wrong.
base::Json live_alerts(const base::Json& snapshot, std::optional<double> refresh_hz);

}  // namespace vq::engine
