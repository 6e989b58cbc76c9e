/*
 * Reads the two correction factors of the FPS model and condenses measured ratios into one such
 * factor, where 1.0 means no correction.
 */
#include "ratings/calibration.h"

#include <algorithm>
#include <cmath>

#include "base/json_tree.h"
#include "ratings/fixed_decimals.h"

namespace vq::ratings {
namespace {

constexpr double kMinFactor = 0.7;
constexpr double kMaxFactor = 1.4;

double factor_of(const base::Json& calibration, const char* key) {
  const auto found = calibration.find(key);
  return found != calibration.end() && found->is_number() ? found->get<double>() : 1.0;
}

}  // namespace

Calibration calibration_factors(const base::Json* calibration) {
  if (!calibration || !calibration->is_object() || !base::json_truthy(*calibration)) return {};
  return {factor_of(*calibration, "gpu"), factor_of(*calibration, "cpu")};
}

double calibration_median(std::vector<double> ratios) {
  // NaN has no order, so it must go before the sort.
  std::erase_if(ratios, [](double r) { return std::isnan(r); });
  if (ratios.empty()) return 1.0;
  std::stable_sort(ratios.begin(), ratios.end());
  // Four ratios 0.9, 1.1, 1.2, 1.6 give index 2, so 1.2; a lone 1.6 is held to 1.4.
  const double median = std::clamp(ratios[ratios.size() / 2], kMinFactor, kMaxFactor);
  return round_to_decimals(median, 3);
}

}  // namespace vq::ratings
