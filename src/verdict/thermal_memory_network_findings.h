// The sensor summary of a capture: processor and graphics-card temperatures, clock limits the card
// reported, graphics and system memory; and the connection to the game server.
#pragma once

#include <optional>
#include <vector>

#include "verdict/verdict_inputs.h"

namespace vq::verdict {

void temp_memory_rule(VerdictLists& lists, const base::Json& sensor_stats,
                      const std::vector<CaptureEvent>& events, std::optional<double> vram_total_gb);

void network_rule(VerdictLists& lists, const base::Json& sensor_stats);

}  // namespace vq::verdict
