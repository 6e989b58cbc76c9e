// Averages and extremes of the live readings over a capture's samples.
#pragma once

#include "base/json.h"

namespace vq::recorder {

// {avg, max, min} for each sensor key that some sample holds a value for, in a fixed key order.
// Extremes keep the JSON form they were sampled in.
base::Json sensor_stats(const base::Json& samples);

}  // namespace vq::recorder
