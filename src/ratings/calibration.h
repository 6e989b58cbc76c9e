// Correcting the FPS model with what the user's own captures measured.
#pragma once

#include <optional>
#include <vector>

#include "base/json.h"
#include "ratings/fps_model.h"

namespace vq::ratings {

// The `gpu` and `cpu` numbers of a calibration object; 1.0 for each one missing, and for a value
// that is absent, falsy or not an object.
Calibration calibration_factors(const base::Json* calibration);

// The upper median of measured-to-estimated ratios, held to 0.7 … 1.4 and kept to three decimals;
// 1.0 without ratios. Ratios that are not numbers are left out.
double calibration_median(std::vector<double> ratios);

}  // namespace vq::ratings
