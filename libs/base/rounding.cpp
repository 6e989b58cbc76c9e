#include "base/rounding.h"

#include <cmath>

namespace vq::base {

double round_half_even(double x) {
  const double away = std::round(x);
  // x and its rounding lie within a factor of two of each other (or the rounding is 0), so the
  // difference is exact and a true tie is seen as exactly 0.5.
  if (std::fabs(away - x) == 0.5 && std::fmod(away, 2.0) != 0.0)
    return std::copysign(away - std::copysign(1.0, x), x);
  return away;
}

double round_half_away(double x) { return std::round(x); }

}  // namespace vq::base
