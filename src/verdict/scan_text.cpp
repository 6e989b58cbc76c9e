/*
 * Rounds numbers into JSON values, giving null where no sound number exists, and picks the upper
 * median.
 */
#include "verdict/scan_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/rounding.h"

namespace vq::verdict {

base::Json rounded_json(double x, int decimals) {
  const double scale = std::pow(10.0, decimals);
  const double rounded = base::round_half_away(x * scale) / scale;
  // Checked after the scaling, so a finite x whose product overflows also becomes null.
  if (!std::isfinite(rounded)) return nullptr;
  return rounded;
}

base::Json whole_json(double x) {
  // Just under 2^63 (about 9.223e18), so the cast below cannot overflow.
  constexpr double kLimit = 9.2e18;
  const double rounded = base::round_half_away(x);
  if (!std::isfinite(rounded) || std::abs(rounded) > kLimit) return nullptr;
  return static_cast<std::int64_t>(rounded);
}

double upper_median(std::vector<double>& values) {
  if (values.empty()) return 0;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  // Places only the middle element, which is cheaper than a full sort.
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

}  // namespace vq::verdict
